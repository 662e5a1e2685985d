// What the conversion to code page 437 changed, as warnings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/chars/cp437_text.h"
#include "publish/chars/diagnostics.h"

namespace lumeno::publish {

// Each issue at its place in `file`, grouped by the change it is; `encoding` is the file's.
void WarnIssues(Diagnostics& diagnostics, const std::string& file, std::string_view encoding,
                const std::vector<CharIssue>& issues);

// `name` (UTF-8, a file's name that titles its chapter) in code page 437, what its
// conversion changed warned of for `file` as a whole.
std::string ConvertName(Diagnostics& diagnostics, const std::string& file, std::string_view name);

}  // namespace lumeno::publish
