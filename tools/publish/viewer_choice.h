// Which viewer a book is built on when --viewer does not name one.
#pragma once

#include <optional>
#include <string>

#include "publish/elf_file.h"

namespace lumeno::publish {

// The viewer for `processor` in `directory` (the publisher's own): "lumeno-<processor>"
// or "lumeno", the first that is a viewer (CheckViewer) for that processor. Without a
// processor, "lumeno" as it is. Failure saying what was found when there is none.
std::string ViewerBeside(const std::string& directory, std::optional<Processor> processor);

}  // namespace lumeno::publish
