// The control strings the screen writer sends, made ready from the terminal's profile.
#pragma once

#include <string>
#include <string_view>

#include "terminal/screen_writer.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_profile.h"

namespace lumeno::tk {

// The codes for drawing in the colours `depth` uses, on a terminal of `charset`.
TerminalCodes CodesFor(const TerminalProfile& profile, ColorDepth depth,
                       Charset charset = Charset::Utf8);

// What clears the screen and puts the cursor top left, the ANSI form where the terminal
// names none.
std::string ClearSequence(const TerminalProfile& profile);

// A capability without its padding ("$<5>", "$<2*/>"): nothing here waits for a slow line.
std::string WithoutPadding(std::string_view capability);

}  // namespace lumeno::tk
