// Appending to a log that only ever grows.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::platform {

// Appends `text` with one write on a file opened for appending (created when missing), so
// entries of programs ending at once never interleave; a disk that fills up midway leaves
// no part of `text` behind. Only an ordinary file with one name is written: anything else
// under the name (a symbolic or hard link, a FIFO, a device, a directory) is refused at once
// with fault 75, without waiting for it, as is a file that may not be opened so (a
// read-only file); 61 when the disk is full, others as the system says.
void AppendToLogFile(const std::string& path, std::string_view text);

}  // namespace lumeno::platform
