#include "terminal/terminfo_database.h"

#include <algorithm>

namespace lumeno::terminal {
namespace {

void AddDirectory(std::vector<std::string>& dirs, std::string_view dir) {
  if (dir.empty() || std::find(dirs.begin(), dirs.end(), dir) != dirs.end()) return;
  dirs.emplace_back(dir);
}

void AddSystemDirectories(std::vector<std::string>& dirs) {
  for (const std::string_view dir : kSystemTerminfoDirs) AddDirectory(dirs, dir);
}

}  // namespace

std::vector<std::string> TerminfoFiles(std::string_view term, const TerminfoPlaces& places) {
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..") {
    return {};
  }
  std::vector<std::string> dirs;
  AddDirectory(dirs, places.terminfo);
  if (!places.home.empty()) AddDirectory(dirs, places.home + "/.terminfo");
  std::string_view list = places.terminfoDirs;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view dir = list.substr(0, colon);
    if (dir.empty()) {
      AddSystemDirectories(dirs);
    } else {
      AddDirectory(dirs, dir);
    }
    // A list that ends in ':' has an empty last directory too.
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
    if (list.empty()) AddSystemDirectories(dirs);
  }
  AddSystemDirectories(dirs);

  static constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term[0]);
  const std::string letter(1, term[0]);
  const std::string hex{kHex[first >> 4], kHex[first & 15]};
  std::vector<std::string> files;
  files.reserve(dirs.size() * 2);
  for (const std::string& dir : dirs) {
    for (const std::string* sub : {&letter, &hex}) {
      std::string file = dir;
      file += '/';
      file += *sub;
      file += '/';
      file += term;
      files.push_back(std::move(file));
    }
  }
  return files;
}

}  // namespace lumeno::terminal
