#include "terminal/blank_erasing.h"

namespace lumeno::terminal {

BlankErasing::BlankErasing(std::function<std::string(int)> ech, std::string el)
    : ech_(std::move(ech)), el_(std::move(el)) {}

const std::string& BlankErasing::Formatted(int count) {
  std::string& bytes = echCache_[static_cast<std::size_t>(count)];
  if (ech_) bytes = ech_(count);
  return bytes;
}

BlankRun BlankErasing::Choose(const RowCells& row, int formRow, int col, bool formFillsRows,
                              const LookChanges& looks, const GlyphBytes& glyphs,
                              CursorMotion& motion) {
  if (!ech_ && el_.empty()) return {col, false};
  const CellLook& look = looks.Of(row.colours[col]);
  // Erased cells take the background colour, not reverse video.
  if (look.pair == 0 || look.reverse) return {col, false};
  const std::uint8_t colours = row.colours[col];
  const auto blankAlike = [&](int c) {
    // Most of a run is in the colours it starts in: their look is the run's.
    if (row.colours[c] == colours) return look.blank || glyphs[row.glyphs[c]].blank;
    const CellLook& other = looks.Of(row.colours[c]);
    return other.SameAttributes(look) && (other.blank || glyphs[row.glyphs[c]].blank);
  };
  int end = col;
  int lastChanged = col;
  for (int c = col; c < kScreenCols && blankAlike(c); ++c) {
    end = c + 1;
    if (row.Changed(c)) lastChanged = c;
  }
  const bool toRowEnd = end == kScreenCols && formFillsRows && !el_.empty();
  if (!toRowEnd) end = lastChanged + 1;
  const BlankRun written{lastChanged + 1, false};
  // No code erases one cell in fewer bytes than the blank itself.
  if (end - col <= 1) return written;
  const std::string& erase = Code(end - col, toRowEnd);
  // No longer than the blanks it stands for, the erase cannot win: the jump after it starts
  // further left than the one after writing them.
  if (erase.empty() || erase.size() >= static_cast<std::size_t>(end - col)) return written;
  // Erasing leaves the cursor at the run's start; writing takes it to the run's end.
  int next = end;
  while (next < kScreenCols && !row.Changed(next)) ++next;
  std::size_t writeCost = static_cast<std::size_t>(end - col);
  std::size_t eraseCost = erase.size();
  if (next < kScreenCols) {
    eraseCost += motion.JumpCost(formRow, col, next);
    writeCost += next == end ? 0 : motion.JumpCost(formRow, end, next);
  }
  return eraseCost < writeCost ? BlankRun{end, true} : written;
}

}  // namespace lumeno::terminal
