// The bytes that bring a terminal from the cells it shows to the next ones: cursor moves,
// colour changes and glyphs, only where something changed. Pure: the caller sends them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/cell_screen.h"
#include "terminal/blank_erasing.h"
#include "terminal/cursor_motion.h"
#include "terminal/frame_bytes.h"
#include "terminal/glyph_bytes.h"
#include "terminal/look_changes.h"
#include "terminal/row_cells.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_state.h"

namespace lumeno::terminal {

class ScreenWriter {
 public:
  ScreenWriter(TerminalCodes codes, ColorDepth depth);

  // What the terminal shows is unknown and it is `rows` x `cols` big: the next frame
  // clears it and draws everything, the 80x25 cells in its middle and the cells around
  // them as blanks in white on black.
  void Forget(int rows, int cols);
  // The terminal cell of the cells' top left.
  int Top() const { return place_.top; }
  int Left() const { return place_.left; }
  // The bytes that turn the screen into `cells`, the cursor placed or hidden as they ask,
  // until the next call. Empty when nothing changed.
  std::string_view Frame(const CellScreen& cells);
  // A screen of `rows` x `cols` cleared in grey on black with `text` word-wrapped on it from
  // the top left, the cursor hidden; the frame after it draws everything.
  std::string Notice(int rows, int cols, std::string_view text);
  // Normal attributes and a hidden cursor, for someone else to draw next; the frame after
  // it draws everything.
  std::string HandOver();

 private:
  // The first frame on a screen of unknown cells.
  void FullFrame(const CellScreen& cells);
  // Cleared in the colours of the commonest blank, which the terminal erases with: the
  // other cells are then painted as changes to it.
  void ClearedFrame(const CellScreen& cells, const Cell& blank);
  // Every cell painted, row after row.
  void PaintedFrame(const CellScreen& cells);
  void ChangedRow(const CellScreen& cells, int row);
  // Writes the cells [from, to) of `row` at the cursor, which stands on `from`.
  void PaintCells(const CellScreen& cells, int row, int from, int to);
  void PaintBackground(int count);
  void MoveTo(const CellScreen& cells, int row, int col) {
    if (!state_.cursor || *state_.cursor != std::pair(row, col)) MoveFrom(cells, row, col);
  }
  // The move itself, the cursor standing elsewhere or nowhere known.
  void MoveFrom(const CellScreen& cells, int row, int col);
  void Erase(const CellScreen& cells, int row, int col, int end);
  void SetLook(const CellLook& look);
  void LineDrawing(bool on) {
    if (on == state_.lineDrawing) return;
    out_.Add(on ? codes_.smacs : codes_.rmacs);
    state_.lineDrawing = on;
  }
  void PlaceCursor(const CellScreen& cells);
  // The cells of `row` that may be written: all but the bottom-right cell of a terminal
  // that scrolls when it is written.
  int WritableEnd(int row) const;
  bool Blank(std::uint8_t glyph, std::uint8_t colours) const {
    return looks_.Of(colours).blank || glyphs_[glyph].blank;
  }

  // The codes sent as they are, besides moves, looks, glyphs and erasing.
  struct OwnCodes {
    std::string clear;
    std::string op;
    std::string civis;
    std::string cnorm;
    std::string smacs;
    std::string rmacs;
    bool clearTakesColour = false;
    bool lastCellSafe = true;
  };
  // The terminal's size, and where the form's cells sit on it.
  struct Placement {
    int rows = kScreenRows;
    int cols = kScreenCols;
    int top = 0;
    int left = 0;
  };

  OwnCodes codes_;
  ColorDepth depth_;
  CursorMotion motion_;
  LookChanges looks_;
  GlyphBytes glyphs_;
  BlankErasing erasing_;
  TerminalState state_;
  FrameBytes out_;                   // the frame being built
  std::optional<CellScreen> shown_;  // none: unknown, a clear comes first
  Placement place_;
};

}  // namespace lumeno::terminal
