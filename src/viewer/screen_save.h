// Disk Screen Save: the screen as it stands, written as text to a file of its own.
#pragma once

#include <string>

#include "core/cell_screen.h"

namespace lumeno::viewer {

struct FeatureView;

// The 25 rows as UTF-8, the glyphs the screen shows, each row without its trailing blanks
// and ended by a new line.
std::string ScreenText(const CellScreen& screen);

// Writes the screen to the first of LUMENO01.TXT ... LUMENO99.TXT that does not exist in the
// current directory, never over a file, and says in the status line which one.
void DiskScreenSave(const FeatureView& feature);

}  // namespace lumeno::viewer
