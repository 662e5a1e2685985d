// What the publisher's warnings must be for any input: every place counted once, about a
// screenful by default, every place listed with --verbose, nothing a terminal would obey.
#pragma once

#include <cstddef>
#include <string>

namespace lumeno::fuzz {

// `grouped` and `listed` as Print wrote them for `count` warnings of the one file `file`,
// by default and with --verbose.
void CheckWarnings(const std::string& file, std::size_t count, const std::string& grouped,
                   const std::string& listed);

}  // namespace lumeno::fuzz
