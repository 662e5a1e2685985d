// Small files read whole, such as a terminal's description or the reader's state: missing
// is no fault.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lumeno::platform {

// The first `limit` bytes of the regular file at `path` (all of a smaller one), through a
// link as a terminal description's link must be; nullopt where there is none to read:
// missing, unreadable, a directory, a pipe or a device.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

// The whole of an ordinary file of at most `limit` bytes, never through a link; nullopt when
// it is missing, a link, anything but an ordinary file, longer, or cannot be read.
std::optional<std::string> ReadWholeSmallFile(const std::string& path, std::size_t limit);

}  // namespace lumeno::platform
