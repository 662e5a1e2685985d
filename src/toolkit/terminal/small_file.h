// Reading a small file whole: the one place where the terminal's start-up reads a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lumeno::tk {

// The first `limit` bytes of the regular file at `path` (all of a smaller one); nullopt
// where there is none to read: missing, unreadable, a directory, a pipe or a device.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

}  // namespace lumeno::tk
