#include "terminal/utf8_probe.h"

#include <string>
#include <vector>

namespace lumeno::terminal {
namespace {

// The columns of the cursor position reports in `text`, in order.
std::vector<int> ReportedColumns(std::string_view text) {
  std::vector<int> columns;
  std::size_t at = 0;
  while ((at = text.find("\033[", at)) != std::string_view::npos) {
    at += 2;
    int numbers[2] = {0, 0};
    int which = 0;
    std::size_t i = at;
    bool digits = false;
    for (; i < text.size() && i - at < 16; ++i) {
      const char c = text[i];
      if (c >= '0' && c <= '9') {
        // Held below any screen's size: a longer number is no cursor position.
        if (numbers[which] < 100000) numbers[which] = numbers[which] * 10 + (c - '0');
        digits = true;
      } else if (c == ';' && which == 0 && digits) {
        which = 1;
        digits = false;
      } else {
        break;
      }
    }
    if (i < text.size() && text[i] == 'R' && which == 1 && digits) {
      columns.push_back(numbers[1]);
      at = i + 1;
    }
  }
  return columns;
}

}  // namespace

std::optional<bool> Utf8FromAnswers(std::string_view answers) {
  const std::vector<int> columns = ReportedColumns(answers);
  if (columns.size() < 2) return std::nullopt;
  const int moved = columns[1] - columns[0];
  if (moved == 1) return true;
  if (moved >= 2) return false;
  return std::nullopt;  // a terminal that did not move, or wrapped: no telling
}

}  // namespace lumeno::terminal
