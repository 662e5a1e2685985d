/*
 * Gathers the directories to search, without repeats and in order of precedence, then offers the
 * visitor two paths in each until it accepts one. The list holds views, so the strings behind them
 * must last through the search.
 */
#include "terminal/terminfo_database.h"

#include <algorithm>
#include <vector>

namespace lumeno::terminal {
namespace {

// A repeated directory keeps its earlier, higher place.
void AddDirectory(std::vector<std::string_view>& dirs, std::string_view dir) {
  if (dir.empty() || std::find(dirs.begin(), dirs.end(), dir) != dirs.end()) return;
  dirs.push_back(dir);
}

void AddSystemDirectories(std::vector<std::string_view>& dirs) {
  for (const std::string_view dir : kSystemTerminfoDirs) AddDirectory(dirs, dir);
}

}  // namespace

bool ForEachTerminfoFile(std::string_view term, const TerminfoPlaces& places,
                         const std::function<bool(const std::string& file)>& visit) {
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..") {
    return false;
  }
  // Named here because `dirs` keeps a view of it.
  const std::string home = places.home.empty() ? std::string() : places.home + "/.terminfo";
  std::vector<std::string_view> dirs;
  AddDirectory(dirs, places.terminfo);
  AddDirectory(dirs, home);
  std::string_view list = places.terminfoDirs;
  // "/a::/b" gives /a, the system's directories, then /b.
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
  // Adds nothing where an empty item already placed them.
  AddSystemDirectories(dirs);

  static constexpr char kHex[] = "0123456789abcdef";
  // Unsigned, as a negative char would index outside kHex; 'x' is 0x78 and gives "78".
  const auto first = static_cast<unsigned char>(term[0]);
  const char hex[] = {kHex[first >> 4], kHex[first & 15]};
  // One name after the other in the one buffer: the search mostly ends at an early one.
  std::string file;
  for (const std::string_view dir : dirs) {
    for (const std::string_view sub : {term.substr(0, 1), std::string_view(hex, 2)}) {
      file.assign(dir);
      file += '/';
      file += sub;
      file += '/';
      file += term;
      if (visit(file)) return true;
    }
  }
  return false;
}

}  // namespace lumeno::terminal
