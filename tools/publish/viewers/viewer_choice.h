// Which viewer a book is built on when --viewer does not name one.
#pragma once

#include <optional>
#include <string>

#include "publish/viewers/arch.h"

namespace lumeno::publish {

// The viewer for `arch` in `directory` (the publisher's own): its own file name
// (ViewerFileName) or, for Linux, "lumeno"; the first that is a viewer (CheckViewer) for
// that arch. Without an arch, "lumeno" as it is. Failure saying what was found when there
// is none.
std::string ViewerBeside(const std::string& directory, std::optional<Arch> arch);

}  // namespace lumeno::publish
