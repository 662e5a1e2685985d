// What the publisher's warnings must be for any input: every place counted once, about a
// screenful by default, every place listed with --verbose, nothing a terminal would obey.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "publish/chars/diagnostics.h"
#include "publish/read/chapter_text.h"

namespace lumeno::fuzz {

// Parses `text` as the chapter file `source` (a refusal of more pages or chapters than a
// book holds ends it, the warnings so far still said), appends the warnings as Print
// writes them to `printed` and returns their count.
std::size_t ReadWarnings(const publish::ChapterSource& source, std::string_view text,
                         publish::Diagnostics& diagnostics, std::string& printed);

// `grouped` and `listed` as Print wrote them for `count` warnings of the one file `file`,
// by default and with --verbose.
void CheckWarnings(const std::string& file, std::size_t count, const std::string& grouped,
                   const std::string& listed);

}  // namespace lumeno::fuzz
