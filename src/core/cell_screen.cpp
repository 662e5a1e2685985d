#include "core/cell_screen.h"

#include <cstring>

namespace lumeno {

CellScreen::CellScreen() {
  const Cell blank;
  glyphs_.fill(blank.ch);
  // Fore 7 on back 0 packs to 7 * 16 + 0 = 112.
  colours_.fill(ColourByte(blank.fore, blank.back));
}

void CellScreen::Fill(const Rect& area, Cell cell) {
  const Rect inside = area.Intersect(kScreenRect);
  if (inside.Empty()) return;
  // Whole rows lie one after another in each plane: they are filled as one long row.
  const bool wholeRows = inside.width == kScreenCols;
  const auto width =
      static_cast<std::size_t>(wholeRows ? inside.width * inside.height : inside.width);
  const int bottom = wholeRows ? inside.top + 1 : inside.bottom();
  const std::uint8_t colours = ColourByte(cell.fore, cell.back);
  for (int row = inside.top; row < bottom; ++row) {
    std::uint8_t* const glyphs = &glyphs_[Index(row, inside.left)];
    std::uint8_t* const colour = &colours_[Index(row, inside.left)];
    if (width == 1) {  // a column, as box edges are: no call for one byte
      *glyphs = cell.ch;
      *colour = colours;
      continue;
    }
    std::memset(glyphs, cell.ch, width);
    std::memset(colour, colours, width);
  }
}

void CellScreen::Text(int row, int col, std::string_view cp437, std::uint8_t fore,
                      std::uint8_t back, const Rect& clip) {
  // The columns of this row that both the screen and the clip let through.
  const Rect visible =
      clip.Intersect(kScreenRect).Intersect(Rect{row, col, 1, static_cast<int>(cp437.size())});
  // Empty text ends here too, its width being 0.
  if (visible.Empty()) return;
  const auto width = static_cast<std::size_t>(visible.width);
  // Skips the bytes cut off on the left: with col -3 and visible.left 0, copying starts at the
  // fourth byte.
  std::memcpy(&glyphs_[Index(row, visible.left)],
              cp437.data() + static_cast<std::size_t>(visible.left - col), width);
  std::memset(&colours_[Index(row, visible.left)], ColourByte(fore, back), width);
}

}  // namespace lumeno
