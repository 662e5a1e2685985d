/*
 * Overlaps rectangles and writes coloured character cells into the screen's array. Put drops what
 * lies off the screen or outside the clip, and Text relies on that for its characters.
 */
#include "toolkit/cell_screen.h"

#include <algorithm>

namespace lumeno::tk {

Rect Rect::Intersect(const Rect& other) const {
  const int t = std::max(top, other.top);
  const int l = std::max(left, other.left);
  const int b = std::min(bottom(), other.bottom());
  const int r = std::min(right(), other.right());
  // Rectangles that don't meet get size 0, not a negative one: a bottom of 5 and a top of 8 would
  // give -3.
  return Rect{t, l, std::max(0, b - t), std::max(0, r - l)};
}

void CellScreen::Put(int row, int col, Cell cell, const Rect& clip) {
  if (kScreenRect.Contains(row, col) && clip.Contains(row, col)) cells_[Index(row, col)] = cell;
}

void CellScreen::Fill(const Rect& area, Cell cell) {
  // Clipped once here, since the loops write without a further check.
  const Rect inside = area.Intersect(kScreenRect);
  for (int row = inside.top; row < inside.bottom(); ++row) {
    for (int col = inside.left; col < inside.right(); ++col) cells_[Index(row, col)] = cell;
  }
}

void CellScreen::Text(int row, int col, std::string_view cp437, std::uint8_t fore,
                      std::uint8_t back, const Rect& clip) {
  for (const char ch : cp437) {
    Put(row, col++, Cell{static_cast<std::uint8_t>(ch), fore, back}, clip);
  }
}

}  // namespace lumeno::tk
