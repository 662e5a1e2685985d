// Where the running viewer lives, so that a book started from elsewhere finds itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumeno::viewer {

// The directory of the running executable: from /proc/self/exe, else from the path the
// program was started by (which needs no /proc), else from argv[0] when it names a path.
std::optional<std::string> ProgramDirectory(const char* argv0);

// The directories to look for the book in: the current one, then the program's own when
// that is another.
std::vector<std::string> BookDirectories(const std::optional<std::string>& programDirectory);

}  // namespace lumeno::viewer
