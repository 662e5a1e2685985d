// What the terminal is known to show besides its cells. Whatever is unset is not known, and
// the next change sends it in full.
#pragma once

#include <optional>
#include <utility>

#include "terminal/terminal_colors.h"

namespace lumeno::terminal {

struct TerminalState {
  // The cell of the form the cursor stands on; column 80 past the row's last cell.
  std::optional<std::pair<int, int>> cursor;
  // The attributes the next glyph takes (its `blank` says nothing).
  std::optional<CellLook> look;
  bool lineDrawing = false;  // the line-drawing character set is on
  std::optional<bool> cursorShown;
};

// The attributes after sgr0 and op: none, in the terminal's own colours.
inline constexpr CellLook kNormalLook{};

}  // namespace lumeno::terminal
