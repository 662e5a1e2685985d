/*
 * Picks the book file of a directory by wildcard. FindBookFile checks the pattern, collects the
 * matching names in sorted order and returns the first that passes the file and viewer-name tests.
 * NameMatches puts the same check and matcher to a single name. Both call CheckPattern first,
 * because Matches itself rejects no pattern.
 */
#include "book/directory_search.h"

#include <algorithm>
#include <vector>

#include "core/build_constants.h"
#include "core/fault.h"
#include "platform/directory.h"

namespace lumeno::book {
namespace {

// Folds ASCII letters only; any other byte must match exactly, whatever the locale.
char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void CheckPattern(std::string_view pattern) {
  if (pattern.empty() || pattern.find('/') != std::string_view::npos ||
      pattern.find('\0') != std::string_view::npos) {
    throw Fault(fault_code::kBadFileName);
  }
}

// Wildcard match with one backtrack point: the last `*` seen.
bool Matches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star takes no characters at first; resume marks where the rest of the pattern is being
      // tried.
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the rest is tried again. With
      // `*.EXE` and `a.b.exe`, the try at the first dot fails on `b`, and the star grows until it
      // covers `a.b`.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over once the name is used up: `book*` matches `book`, `book?` does
  // not.
  return p == pattern.size();
}

// Names in `directory` that match, dot files left out, in byte order.
std::vector<std::string> MatchingNames(std::string_view pattern, const std::string& directory) {
  std::vector<std::string> names;
  platform::VisitDirectory(directory, [&](std::string_view name) {
    if (name.empty() || name.front() == '.') return;  // hidden, and "." and ".."
    if (Matches(pattern, name)) names.emplace_back(name);
  });
  std::sort(names.begin(), names.end());
  return names;
}

// An ordinary file, or a link that leads to one.
bool IsOrdinaryFile(const std::string& directory, const std::string& name) {
  return platform::IsOrdinaryFile(directory == "." ? name : directory + "/" + name);
}

}  // namespace

bool NameMatches(std::string_view pattern, std::string_view name) {
  CheckPattern(pattern);
  return Matches(pattern, name);
}

std::optional<std::string> FindBookFile(std::string_view pattern, const std::string& directory) {
  CheckPattern(pattern);
  for (const auto& name : MatchingNames(pattern, directory)) {
    if (!IsOrdinaryFile(directory, name)) continue;
    if (name == build::kBareViewerName) continue;  // the viewer alone, without a book
    return name;
  }
  return std::nullopt;
}

}  // namespace lumeno::book
