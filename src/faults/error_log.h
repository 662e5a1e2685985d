// The error log: only ever appended to.
#pragma once

#include <string>
#include <vector>

namespace lumeno::faults {

// Appends the lines, each ended by CR LF, as one entry: written whole or not at all, and
// only to an ordinary file of one name (the rules and faults of platform/log_file.h).
void AppendToErrorLog(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lumeno::faults
