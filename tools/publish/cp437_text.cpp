#include "publish/cp437_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/utf8.h"
#include "publish/plain_forms.h"
#include "publish/utf8.h"

namespace lumeno::publish {
namespace {

bool IsStarter(char32_t ch) {
  if (ch < 0x300 || ch >= kInvalidByte) return true;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->combining_class == 0;
}

// The composed form of one starter and the marks after it.
std::u32string Composed(std::u32string_view run) {
  std::string utf8;
  for (const char32_t ch : run) AppendUtf8(utf8, ch);
  utf8proc_uint8_t* raw = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &raw,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(raw, &std::free);
  if (length < 0) return std::u32string(run);
  return DecodeUtf8Leniently(
      std::string_view(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length)));
}

void Append(Cells& cells, char32_t ch, std::uint32_t column, std::vector<CharIssue>& issues) {
  if (ch == U'\t') {
    cells.push_back({' ', true, column});
    return;
  }
  if (ch >= kInvalidByte) {
    issues.push_back({Loss::kInvalidUtf8, column, ch - kInvalidByte});
    cells.push_back({'?', false, column});
    return;
  }
  const Cp437Form form = RenderInCp437(ch);
  if (form.rendering == Rendering::kUnshowable) {
    issues.push_back({Loss::kUnshowable, column, ch});
  } else if (form.rendering == Rendering::kMarkLost) {
    issues.push_back({Loss::kMarkDropped, column, ch});
  }
  for (const char byte : form.bytes)
    cells.push_back({static_cast<std::uint8_t>(byte), false, column});
}

}  // namespace

Cells ConvertLine(std::string_view utf8, std::uint32_t firstColumn,
                  std::vector<CharIssue>& issues) {
  const std::u32string text = DecodeUtf8Leniently(utf8);
  Cells cells;
  cells.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // A run: one character and the combining marks that follow it, composed together.
    std::size_t end = i + 1;
    while (end < text.size() && !IsStarter(text[end])) ++end;
    const auto column = static_cast<std::uint32_t>(firstColumn + i);
    if (end == i + 1 && text[i] < 0x80) {
      Append(cells, text[i], column, issues);
    } else {
      const std::u32string run = Composed(std::u32string_view(text).substr(i, end - i));
      for (std::size_t k = 0; k < run.size(); ++k) {
        // Marks that stayed apart keep their own columns.
        const std::uint32_t at =
            k == 0 ? column : static_cast<std::uint32_t>(column + std::min(k, end - i - 1));
        Append(cells, run[k], at, issues);
      }
    }
    i = end;
  }
  return cells;
}

std::string CellBytes(const Cells& cells) {
  std::string out;
  out.reserve(cells.size());
  for (const Cell& cell : cells) out += static_cast<char>(cell.byte);
  return out;
}

std::string ConvertText(std::string_view utf8, std::vector<CharIssue>& issues) {
  return CellBytes(ConvertLine(utf8, 1, issues));
}

std::string DescribeIssue(const CharIssue& issue) {
  switch (issue.loss) {
    case Loss::kInvalidUtf8: {
      char text[64];
      std::snprintf(text, sizeof text, "byte 0x%02X is not valid UTF-8; shown as \"?\"",
                    static_cast<unsigned>(issue.ch));
      return text;
    }
    case Loss::kMarkDropped:
      return "combining mark " + DescribeCodePoint(issue.ch) + " has no letter to join; dropped";
    case Loss::kUnshowable:
      break;
  }
  return "character " + DescribeCodePoint(issue.ch) +
         " has no form in code page 437; shown as \"?\"";
}

}  // namespace lumeno::publish
