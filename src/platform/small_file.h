// A small file read whole, such as a terminal's description: missing is no fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lumeno::platform {

// The first `limit` bytes of the regular file at `path` (all of a smaller one); nullopt
// where there is none to read: missing, unreadable, a directory, a pipe or a device.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

}  // namespace lumeno::platform
