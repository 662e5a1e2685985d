// Where the compiled terminfo entry of a terminal type may be found.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumeno::terminal {

// The environment's say in the search; empty for what is not set.
struct TerminfoPlaces {
  std::string terminfo;      // TERMINFO: a directory tried first
  std::string home;          // HOME, whose .terminfo comes next
  std::string terminfoDirs;  // TERMINFO_DIRS: directories by ':', an empty one the system's
};

// The system's own directories, tried last.
inline constexpr std::string_view kSystemTerminfoDirs[] = {"/etc/terminfo", "/lib/terminfo",
                                                           "/usr/share/terminfo"};

// The files that may hold the entry of `term`, one at a time in the order they are tried,
// until `visit` says the search is over (true); whether it did. In each directory once,
// under the name's first character and under its code in hex ("x/xterm", "78/xterm"). None
// for a name that would reach outside the directories.
bool ForEachTerminfoFile(std::string_view term, const TerminfoPlaces& places,
                         const std::function<bool(const std::string& file)>& visit);

}  // namespace lumeno::terminal
