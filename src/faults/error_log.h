// The error log: only ever appended to.
#pragma once

#include <string>
#include <vector>

namespace lumeno::faults {

// Appends the lines, each ended by CR LF, with one write on a file opened for appending
// (created when missing), so entries of viewers ending at once never interleave.
// Only an ordinary file with one name is written: anything else under the log's name (a
// symbolic or hard link, a FIFO, a device, a directory) is refused at once, without
// waiting for it. Failures raise these faults: 75 for a file that may not be
// opened so (those refused, a read-only file), 61 when the disk is full, others as the
// system says.
void AppendToErrorLog(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lumeno::faults
