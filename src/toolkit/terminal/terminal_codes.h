// The control strings the screen writer sends, read once from the terminal's description.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/terminal/screen_writer.h"
#include "toolkit/terminal/terminal_colors.h"

namespace lumeno::tk {

// Needs the terminal description loaded (curses started); the colours the depth draws with.
TerminalCodes ReadTerminalCodes(ColorDepth depth);

// A capability without its padding ("$<5>", "$<2*/>"): nothing here waits for a slow line.
std::string WithoutPadding(std::string_view capability);

}  // namespace lumeno::tk
