#include "core/cell_screen.h"

#include <algorithm>
#include <cstring>

namespace lumeno::tk {

Rect Rect::Intersect(const Rect& other) const {
  const int t = std::max(top, other.top);
  const int l = std::max(left, other.left);
  const int b = std::min(bottom(), other.bottom());
  const int r = std::min(right(), other.right());
  return Rect{t, l, std::max(0, b - t), std::max(0, r - l)};
}

void CellScreen::Put(int row, int col, Cell cell, const Rect& clip) {
  if (kScreenRect.Contains(row, col) && clip.Contains(row, col)) cells_[Index(row, col)] = cell;
}

void CellScreen::Fill(const Rect& area, Cell cell) {
  const Rect inside = area.Intersect(kScreenRect);
  if (inside.Empty()) return;
  // The first row by doubling what is written, the others copied from it: three-byte cells
  // go one at a time otherwise.
  Cell* const first = &cells_[Index(inside.top, inside.left)];
  const auto width = static_cast<std::size_t>(inside.width);
  first[0] = cell;
  for (std::size_t done = 1; done < width;) {
    const std::size_t more = std::min(done, width - done);
    std::memcpy(first + done, first, sizeof(Cell) * more);
    done += more;
  }
  for (int row = inside.top + 1; row < inside.bottom(); ++row) {
    std::memcpy(&cells_[Index(row, inside.left)], first, sizeof(Cell) * width);
  }
}

void CellScreen::Text(int row, int col, std::string_view cp437, std::uint8_t fore,
                      std::uint8_t back, const Rect& clip) {
  // The columns of this row that both the screen and the clip let through.
  const Rect visible =
      clip.Intersect(kScreenRect).Intersect(Rect{row, col, 1, static_cast<int>(cp437.size())});
  if (visible.Empty()) return;
  for (int c = visible.left; c < visible.right(); ++c) {
    cells_[Index(row, c)] =
        Cell{static_cast<std::uint8_t>(cp437[static_cast<std::size_t>(c - col)]), fore, back};
  }
}

}  // namespace lumeno::tk
