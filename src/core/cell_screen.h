// The 80x25 screen as cells: a CP437 byte and two PC colours (0-15) each.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace lumeno {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fore = 7;
  std::uint8_t back = 0;
  bool operator==(const Cell&) const = default;
};

// Both colours of a cell in one byte, as the screen keeps them: fore * 16 + back.
constexpr std::uint8_t ColourByte(std::uint8_t fore, std::uint8_t back) {
  return static_cast<std::uint8_t>((fore & 15) << 4 | (back & 15));
}
constexpr std::uint8_t ForeOf(std::uint8_t colours) {
  return static_cast<std::uint8_t>(colours >> 4);
}
constexpr std::uint8_t BackOf(std::uint8_t colours) {
  return static_cast<std::uint8_t>(colours & 15);
}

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
  Rect Intersect(const Rect& other) const {
    const int t = std::max(top, other.top);
    const int l = std::max(left, other.left);
    const int b = std::min(bottom(), other.bottom());
    const int r = std::min(right(), other.right());
    return Rect{t, l, std::max(0, b - t), std::max(0, r - l)};
  }
  // The cells inside a one-cell border.
  Rect Inner() const { return Rect{top + 1, left + 1, height - 2, width - 2}; }
  bool Empty() const { return height <= 0 || width <= 0; }
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect kScreenRect{0, 0, kScreenRows, kScreenCols};

// The glyphs and the colours lie in two planes, row after row, so that a row's glyph bytes
// can be compared and copied as they are and a run of one colour is one byte repeated.
class CellScreen {
 public:
  CellScreen();

  Cell At(int row, int col) const {
    const std::size_t i = Index(row, col);
    return Cell{glyphs_[i], ForeOf(colours_[i]), BackOf(colours_[i])};
  }
  // The 80 glyph bytes of a row, and its 80 colour bytes (ColourByte).
  const std::uint8_t* Glyphs(int row) const { return &glyphs_[Index(row, 0)]; }
  const std::uint8_t* Colours(int row) const { return &colours_[Index(row, 0)]; }

  // Writes one cell if it lies inside both the screen and `clip`.
  void Put(int row, int col, Cell cell, const Rect& clip = kScreenRect) {
    if (!kScreenRect.Contains(row, col) || !clip.Contains(row, col)) return;
    glyphs_[Index(row, col)] = cell.ch;
    colours_[Index(row, col)] = ColourByte(cell.fore, cell.back);
  }
  void Fill(const Rect& area, Cell cell);
  // Writes CP437 text from (row, col) onwards, clipped.
  void Text(int row, int col, std::string_view cp437, std::uint8_t fore, std::uint8_t back,
            const Rect& clip = kScreenRect);

  // Where the terminal cursor should stand, if anywhere.
  std::optional<std::pair<int, int>> cursor;

  bool operator==(const CellScreen& other) const {
    return glyphs_ == other.glyphs_ && colours_ == other.colours_;
  }

 private:
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>(row * kScreenCols + col);
  }
  std::array<std::uint8_t, kScreenRows * kScreenCols> glyphs_;
  std::array<std::uint8_t, kScreenRows * kScreenCols> colours_;
};

}  // namespace lumeno
