// The error log: only ever appended to.
#pragma once

#include <string>
#include <vector>

namespace lumeno::dialogs {

// Appends the lines, each ended by CR LF, with one write on a file opened for appending
// (created when missing), so entries of viewers ending at once never interleave.
// Failures raise the fault of the table: 75 for a file that may not be opened so (a
// read-only file, a directory), 61 when the disk is full, others as the system says.
void AppendToErrorLog(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lumeno::dialogs
