#include "repaint_floor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/cp437.h"

namespace lumeno::bench {
namespace {

std::size_t Digits(int value) {
  return std::to_string(value).size();
}

std::size_t Utf8Length(char32_t ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

// A glyph in its own background colour cannot be seen: a blank does as well.
bool Blank(const Cell& cell) {
  const char32_t glyph = Cp437ToUnicode(cell.ch);
  return glyph == U' ' || glyph == U'\u00a0' || cell.fore == cell.back;
}

// One SGR for the colours that change: "ESC[3x" or "ESC[9x" for the foreground, "4x" or
// "10x" for the background, joined by ';', then "m"; or the palette forms "38;5;f" and
// "48;5;b".
std::size_t SgrLength(const Cell& cell, ColourForm colours, bool fore = true, bool back = true) {
  std::size_t length = 3 + (fore && back ? 1 : 0);  // "ESC[", "m" and the ';' between
  if (colours == ColourForm::Palette256) {
    if (fore) length += 5 + Digits(terminal::kPcPalette256[cell.fore & 15]);
    if (back) length += 5 + Digits(terminal::kPcPalette256[cell.back & 15]);
    return length;
  }
  if (fore) length += 2;
  if (back) length += cell.back >= 8 ? 3 : 2;
  return length;
}

struct Pen {
  ColourForm form = ColourForm::Sixteen;
  std::optional<int> row;
  int col = 0;
  std::optional<std::pair<int, int>> colors;

  std::size_t MoveCost(int toRow, int toCol) const {
    const std::size_t cup = 4 + Digits(toRow + 1) + Digits(toCol + 1);
    if (!row) return cup;
    std::size_t best = cup;
    if (*row == toRow) {
      if (toCol == col) return 0;
      best = std::min(best, 3 + Digits(toCol + 1));                     // CHA
      if (toCol > col) best = std::min(best, 3 + Digits(toCol - col));  // CUF
    } else {
      if (toCol == col) best = std::min(best, 3 + Digits(toRow + 1));              // VPA
      if (toRow == *row + 1 && toCol == 0) best = std::min<std::size_t>(best, 2);  // CR LF
    }
    return best;
  }

  std::size_t SetColors(const Cell& cell) {
    const std::pair<int, int> wanted{cell.fore, cell.back};
    if (colors == wanted) return 0;
    const bool fore = !colors || colors->first != wanted.first;
    const bool back = !colors || colors->second != wanted.second;
    colors = wanted;
    return SgrLength(cell, form, fore, back);
  }

  // Writes one cell at the cursor, which moves on; returns the bytes.
  std::size_t Write(const Cell& cell) {
    ++col;
    return SetColors(cell) + (Blank(cell) ? 1 : Utf8Length(Cp437ToUnicode(cell.ch)));
  }
};

class RowPainter {
 public:
  // No `before`: every cell differs from what the screen shows.
  RowPainter(const CellScreen* before, const CellScreen& after, int row, Pen& pen)
      : before_(before), after_(after), row_(row), pen_(pen) {}

  std::size_t Paint() {
    std::size_t total = 0;
    for (int c = 0; c < kScreenCols;) {
      if (!Changed(c)) {
        ++c;
        continue;
      }
      total += Reach(c);
      if (Blank(At(c))) {
        const BlankRun run = Blanks(c);
        total += run.bytes;
        c = run.end;
      } else {
        total += pen_.Write(At(c));
        ++c;
      }
    }
    return total;
  }

 private:
  struct BlankRun {
    std::size_t bytes = 0;
    int end = 0;  // one past the last cell covered
  };

  Cell At(int col) const { return after_.At(row_, col); }
  bool Changed(int col) const {
    return before_ == nullptr || !(before_->At(row_, col) == after_.At(row_, col));
  }

  std::optional<int> NextChange(int from) const {
    for (int c = from; c < kScreenCols; ++c) {
      if (Changed(c)) return c;
    }
    return std::nullopt;
  }

  // Moves the cursor to `col`, or writes over the unchanged cells before it if cheaper.
  std::size_t Reach(int col) {
    std::size_t move = pen_.MoveCost(row_, col);
    if (pen_.row == row_ && col > pen_.col) {
      Pen over = pen_;
      std::size_t gap = 0;
      for (int g = pen_.col; g < col; ++g) gap += over.Write(At(g));
      if (gap < move) {
        pen_ = over;
        return gap;
      }
    }
    pen_.row = row_;
    pen_.col = col;
    return move;
  }

  // Changed blanks from `col` on, in one colour: written out, or erased with ECH "ESC[nX"
  // (EL "ESC[K" to the end of the row), which leaves the cursor where it was.
  BlankRun Blanks(int col) {
    const Cell first = At(col);
    int end = col;
    int lastChanged = col;
    for (int c = col;
         c < kScreenCols && Blank(At(c)) && At(c).fore == first.fore && At(c).back == first.back;
         ++c) {
      end = c + 1;
      if (Changed(c)) lastChanged = c;
    }
    const bool toRowEnd = end == kScreenCols;
    if (!toRowEnd) end = lastChanged + 1;
    const int count = end - col;
    const std::optional<int> next = NextChange(end);

    Pen written = pen_;
    std::size_t writeCost = 0;
    for (int c = col; c < end; ++c) writeCost += written.Write(At(c));
    if (next) writeCost += written.MoveCost(row_, *next);

    Pen erased = pen_;
    std::size_t eraseCost = erased.SetColors(first) + (toRowEnd ? 3 : 3 + Digits(count));
    if (next) eraseCost += erased.MoveCost(row_, *next);

    // The move to the next change is compared here but paid when it is made.
    if (eraseCost < writeCost) {
      const std::size_t bytes = eraseCost - (next ? erased.MoveCost(row_, *next) : 0);
      pen_ = erased;
      return {bytes, end};
    }
    const std::size_t bytes = writeCost - (next ? written.MoveCost(row_, *next) : 0);
    pen_ = written;
    return {bytes, end};
  }

  const CellScreen* before_;
  const CellScreen& after_;
  int row_;
  Pen& pen_;
};

// Paints the changed cells, then puts the cursor where `after` wants it; `pen` ends where
// the repaint leaves the cursor and the colours.
std::size_t Repaint(const CellScreen* before, const CellScreen& after, Pen& pen) {
  std::size_t total = 0;
  for (int r = 0; r < kScreenRows; ++r) total += RowPainter(before, after, r, pen).Paint();
  if (after.cursor) {
    const auto [row, col] = *after.cursor;
    total += pen.MoveCost(row, col);
    pen.row = row;
    pen.col = col;
  }
  return total;
}

}  // namespace

std::size_t RepaintFloor(const CellScreen& before, const CellScreen& after, ColourForm colours) {
  Pen pen;
  pen.form = colours;
  return Repaint(&before, after, pen);
}

std::vector<std::size_t> RepaintFloors(const std::vector<CellScreen>& screens, ColourForm colours) {
  std::vector<std::size_t> floors;
  Pen pen;
  pen.form = colours;
  for (std::size_t i = 1; i < screens.size(); ++i) {
    floors.push_back(Repaint(&screens[i - 1], screens[i], pen));
  }
  return floors;
}

std::size_t FirstFrameFloor(const CellScreen& frame, ColourForm colours) {
  constexpr std::size_t kClear = 7;  // ESC[H ESC[2J
  Pen unknown;
  unknown.form = colours;
  Pen painted = unknown;
  std::size_t best = Repaint(nullptr, frame, painted);
  std::array<bool, 256> tried{};
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = frame.At(r, c);
      const auto colour = static_cast<std::size_t>((cell.fore & 15) * 16 + (cell.back & 15));
      if (!Blank(cell) || tried[colour]) continue;
      tried[colour] = true;
      CellScreen cleared;
      cleared.Fill(kScreenRect, Cell{' ', cell.fore, cell.back});
      Pen home = unknown;
      home.row = 0;
      home.colors = std::pair<int, int>{cell.fore, cell.back};
      best = std::min(best, SgrLength(cell, colours) + kClear + Repaint(&cleared, frame, home));
    }
  }
  return best;
}

}  // namespace lumeno::bench
