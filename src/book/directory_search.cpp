#include "book/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "core/build_constants.h"
#include "core/fault.h"
#include "core/os_error.h"

namespace lumeno::book {
namespace {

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
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Names in `directory` that match, dot files left out, in byte order.
std::vector<std::string> MatchingNames(std::string_view pattern, const std::string& directory) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) throw FaultFromErrno(errno, FileOp::Search, directory);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) throw FaultFromErrno(errno, FileOp::Search, directory);
      break;
    }
    const std::string_view name(entry->d_name);
    if (name.empty() || name.front() == '.') continue;  // hidden, and "." and ".."
    if (Matches(pattern, name)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An ordinary file, or a link that leads to one.
bool IsOrdinaryFile(const std::string& directory, const std::string& name) {
  struct stat st {};
  const std::string path = directory == "." ? name : directory + "/" + name;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
