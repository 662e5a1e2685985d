// One row of the form twice: as it is to be shown, and as the terminal shows it.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/cell_screen.h"

namespace lumeno::terminal {

struct RowCells {
  RowCells(const CellScreen& wanted, const CellScreen& shown, int row)
      : glyphs(wanted.Glyphs(row)),
        colours(wanted.Colours(row)),
        shownGlyphs(shown.Glyphs(row)),
        shownColours(shown.Colours(row)) {}

  bool Changed(int col) const {
    return glyphs[col] != shownGlyphs[col] || colours[col] != shownColours[col];
  }
  // The first changed cell of [from, end), or `end`: eight cells compared at a time.
  int NextChange(int from, int end) const {
    const auto eight = [](const std::uint8_t* bytes) {
      std::uint64_t word;
      std::memcpy(&word, bytes, sizeof word);
      return word;
    };
    while (from + 8 <= end && eight(glyphs + from) == eight(shownGlyphs + from) &&
           eight(colours + from) == eight(shownColours + from)) {
      from += 8;
    }
    while (from < end && !Changed(from)) ++from;
    return from;
  }

  const std::uint8_t* glyphs;
  const std::uint8_t* colours;
  const std::uint8_t* shownGlyphs;
  const std::uint8_t* shownColours;
};

}  // namespace lumeno::terminal
