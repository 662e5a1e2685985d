// The 80x25 screen as cells: a CP437 byte and two PC colours (0-15) each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace lumeno::tk {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fore = 7;
  std::uint8_t back = 0;
  bool operator==(const Cell&) const = default;
};

struct Rect {
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;

  int bottom() const { return top + height; }  // one past
  int right() const { return left + width; }   // one past
  bool Contains(int row, int col) const {
    return row >= top && row < bottom() && col >= left && col < right();
  }
  Rect Intersect(const Rect& other) const;
  // The cells inside a one-cell border.
  Rect Inner() const { return Rect{top + 1, left + 1, height - 2, width - 2}; }
  bool Empty() const { return height <= 0 || width <= 0; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kScreenRect{0, 0, kScreenRows, kScreenCols};

class CellScreen {
 public:
  CellScreen() { cells_.fill(Cell{}); }

  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  // Writes one cell if it lies inside both the screen and `clip`.
  void Put(int row, int col, Cell cell, const Rect& clip = kScreenRect);
  void Fill(const Rect& area, Cell cell);
  // Writes CP437 text from (row, col) onwards, clipped.
  void Text(int row, int col, std::string_view cp437, std::uint8_t fore, std::uint8_t back,
            const Rect& clip = kScreenRect);

  // Where the terminal cursor should stand, if anywhere.
  std::optional<std::pair<int, int>> cursor;

  bool operator==(const CellScreen& other) const { return cells_ == other.cells_; }

 private:
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>(row * kScreenCols + col);
  }
  std::array<Cell, kScreenRows * kScreenCols> cells_;
};

}  // namespace lumeno::tk
