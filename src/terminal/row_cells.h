// One row of the form twice: as it is to be shown, and as the terminal shows it.
#pragma once

#include <cstdint>

#include "core/cell_screen.h"

namespace lumeno::tk {

struct RowCells {
  RowCells(const CellScreen& wanted, const CellScreen& shown, int row)
      : glyphs(wanted.Glyphs(row)),
        colours(wanted.Colours(row)),
        shownGlyphs(shown.Glyphs(row)),
        shownColours(shown.Colours(row)) {}

  bool Changed(int col) const {
    return glyphs[col] != shownGlyphs[col] || colours[col] != shownColours[col];
  }

  const std::uint8_t* glyphs;
  const std::uint8_t* colours;
  const std::uint8_t* shownGlyphs;
  const std::uint8_t* shownColours;
};

}  // namespace lumeno::tk
