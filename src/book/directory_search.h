// Finding the book file in a directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::book {

// True when `name` matches `pattern` without regard to letter case; `*` and `?` are wildcards.
// A malformed pattern (empty, or holding a path separator or a NUL) raises fault 64.
bool NameMatches(std::string_view pattern, std::string_view name);

// The first ordinary file in `directory` whose name matches `pattern` and is not exactly
// the bare viewer name; directories, devices, sockets, links to non-files and dot files
// are passed over. Hits come in name order so the result does not depend on the disk.
std::optional<std::string> FindBookFile(std::string_view pattern,
                                        const std::string& directory = ".");

}  // namespace lumeno::book
