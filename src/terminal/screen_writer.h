// The bytes that bring a terminal from the cells it shows to the next ones: cursor moves,
// colour changes and UTF-8 glyphs, only where something changed. Pure: the caller sends them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_screen.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_colors.h"

namespace lumeno::tk {

// The terminal's control strings, ready to send (parameters filled in, padding removed).
struct TerminalCodes {
  std::function<std::string(int row, int col)> cup;  // cursor to a cell, 0-based
  std::string sgr0;                                  // attributes and colours off
  std::string op;                                    // the terminal's own colours back
  std::string bold;
  std::string rev;
  std::string smul;                // underline on
  std::vector<std::string> setaf;  // foreground, by ANSI colour number
  std::vector<std::string> setab;  // background, by ANSI colour number
  // Both colours in one sequence, by ANSI numbers; unset: setaf then setab.
  std::function<std::string(int fore, int back)> setBoth;
  // Erasing in the colours set (only where the terminal erases in them): `count` cells
  // from the cursor, which stays, and the rest of the row. Unset or empty: none.
  std::function<std::string(int count)> ech;
  std::string el;
  // Shorter moves within a row: to a column (0-based), and `count` cells to the right.
  std::function<std::string(int col)> hpa;
  std::function<std::string(int count)> cuf;
  bool crlf = false;  // carriage return and line feed go to the start of the next row
  // Each CP437 byte as the terminal shows it; unset: its UTF-8 glyph. Glyphs of the
  // line-drawing set go out between smacs and rmacs.
  std::optional<GlyphTable> glyphs;
  std::string smacs;
  std::string rmacs;
  std::string civis;  // cursor hidden
  std::string cnorm;  // cursor shown
  std::string clear;  // screen cleared, cursor top left
  // False where writing the bottom-right cell scrolls the screen (automatic margins without
  // the deferred wrap): that one cell is then never written.
  bool lastCellSafe = true;
};

class ScreenWriter {
 public:
  ScreenWriter(TerminalCodes codes, ColorDepth depth);

  // What the terminal shows is unknown and it is `rows` x `cols` big: the next frame
  // clears it and draws everything, the 80x25 cells in its middle and the cells around
  // them as blanks in white on black.
  void Forget(int rows, int cols);
  // The terminal cell of the cells' top left.
  int Top() const { return top_; }
  int Left() const { return left_; }
  // The bytes that turn the screen into `cells`, the cursor placed or hidden as they ask.
  // Empty when nothing changed.
  std::string Frame(const CellScreen& cells);
  // A screen of `rows` x `cols` cleared in grey on black with `text` word-wrapped on it from
  // the top left, the cursor hidden; the frame after it draws everything.
  std::string Notice(int rows, int cols, std::string_view text);
  // Normal attributes and a hidden cursor, for someone else to draw next; the frame after
  // it draws everything.
  std::string HandOver();

 private:
  static constexpr int kUnknown = -1;
  static constexpr int kNormal = -2;

  const std::string& Move(int row, int col);
  const std::string& Sgr(const CellLook& look);
  void ChangeLook(const CellLook& look, int key);
  const CellLook& Look(const Cell& cell) const {
    const auto index = static_cast<std::size_t>((cell.fore & 15) * 16 + (cell.back & 15));
    return takesUnderline_[cell.ch] ? looks_[index] : plainLooks_[index];
  }
  // A parameterised code for 0..80, formatted once.
  using Cache = std::array<std::string, kScreenCols + 1>;
  const std::string& Cached(Cache& cache, const std::function<std::string(int)>& code, int n);
  const std::string& MoveBytes(int row, int col);
  // Both colours in one sequence, formatted once for each pair.
  const std::string& Both(int fore, int back);
  const std::string& Hpa(int col);
  void PutCell(const Cell& cell);
  void MoveTo(int row, int col, const CellScreen& cells);
  struct BlankRun {
    int end = 0;  // one past the run; the run's start when there is none
    bool erase = false;
  };
  BlankRun BlankRunAt(const CellScreen& cells, int row, int col);
  void Erase(int row, int col, int end, const CellScreen& cells);
  void Put(int row, int col, const Cell& cell);
  void PutBlank(int row, int col, const CellLook& look);
  void Advance(int row, int col);
  bool Writable(int row, int col) const;
  void FullFrame(const CellScreen& cells);
  void ChangedCells(const CellScreen& cells);
  void PlaceCursor(const CellScreen& cells);

  TerminalCodes codes_;
  ColorDepth depth_;
  std::vector<PairColors> pairs_;         // by pair number
  std::array<CellLook, 256> looks_;       // by foreground * 16 + background
  std::array<CellLook, 256> plainLooks_;  // the same without underline
  std::array<std::string, 256> both_;
  Cache hpa_;
  Cache cuf_;
  Cache ech_;
  std::string crlf_ = "\r\n";
  void Glyph(std::uint8_t ch);
  void LineDrawing(bool on);

  GlyphTable glyphs_;                       // each CP437 byte as the terminal shows it
  bool lineDrawing_ = false;                // the terminal's line-drawing set is on
  std::array<bool, 256> blankGlyph_{};      // whether the glyph is a space
  std::array<bool, 256> takesUnderline_{};  // whether an underline shows as a mark on it
  std::vector<std::string> moves_;          // cup of each of the 80x25 cells, on first use
  std::vector<std::string> sgrs_;           // by look key, on first use
  std::string out_;                         // the frame being built
  std::optional<CellScreen> shown_;         // none: unknown, a clear comes first
  std::optional<std::pair<int, int>> at_;   // the terminal's cursor, if known
  int look_ = kUnknown;                     // look key of the attributes set, or above
  std::optional<bool> visible_;             // whether the cursor shows, if known
  int rows_ = kScreenRows;
  int cols_ = kScreenCols;
  int top_ = 0;
  int left_ = 0;
};

}  // namespace lumeno::tk
