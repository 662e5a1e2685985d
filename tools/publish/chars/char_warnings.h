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

}  // namespace lumeno::publish
