// Erasing a run of changed blanks instead of writing them: ECH for some cells, EL for the
// rest of the row, both in the background colour set and leaving the cursor where it is.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "terminal/cursor_motion.h"
#include "terminal/glyph_bytes.h"
#include "terminal/look_changes.h"
#include "terminal/row_cells.h"

namespace lumeno::terminal {

struct BlankRun {
  int end = 0;  // one past the run; the run's start when there is none
  bool erase = false;
};

class BlankErasing {
 public:
  // Only codes that erase in the background colour set: unset or empty where there are none.
  BlankErasing(std::function<std::string(int count)> ech, std::string el);

  // The code that erases `count` cells, or the rest of the row where `toRowEnd` and the
  // terminal has EL; empty where it has neither.
  const std::string& Code(int count, bool toRowEnd) {
    if (toRowEnd && !el_.empty()) return el_;
    const std::string& bytes = echCache_[static_cast<std::size_t>(count)];
    return bytes.empty() ? Formatted(count) : bytes;
  }

  // A changed blank at `col` of `row` (form row `formRow`) starts a run of blanks in one
  // look, up to its last changed cell or, where the terminal can erase to the end of the row
  // and the form is as wide as the terminal, the row's end: erased where that is cheaper
  // than writing the blanks out.
  BlankRun Choose(const RowCells& row, int formRow, int col, bool formFillsRows,
                  const LookChanges& looks, const GlyphBytes& glyphs, CursorMotion& motion);

 private:
  // ECH for `count` cells, formatted once.
  const std::string& Formatted(int count);

  std::function<std::string(int)> ech_;
  std::string el_;
  std::array<std::string, kScreenCols + 1> echCache_;
};

}  // namespace lumeno::terminal
