// Where the book is looked for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumeno::viewer {

// The directories to look for the book in: the current one, then the program's own when
// that is another.
std::vector<std::string> BookDirectories(const std::optional<std::string>& programDirectory);

}  // namespace lumeno::viewer
