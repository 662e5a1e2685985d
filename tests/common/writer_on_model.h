// The screen writer of a built-in terminal profile with its frames played on the model
// terminal: what a reader of that terminal would see after each frame.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/terminal_model.h"
#include "core/cell_screen.h"
#include "terminal/glyph_bytes.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_profile.h"

namespace lumeno::terminal {

// What a cell looks like to a reader: its glyph, and for a blank only the colour it fills.
struct Appearance {
  char32_t ch = U' ';
  Pen pen;
  bool operator==(const Appearance& other) const;
};
std::ostream& operator<<(std::ostream& out, const Appearance& appearance);

class WriterOnModel {
 public:
  // A terminal of `term`'s built-in profile, `rows` x `cols` big, in UTF-8.
  WriterOnModel(const std::string& term, int rows = kScreenRows, int cols = kScreenCols);
  // The same for a terminal of `profile`.
  WriterOnModel(const TerminalProfile& profile, int rows, int cols);

  // Sends the frame for `cells` to the model. Returns what is wrong afterwards, one line
  // each (at most a few cells): the model's faults, cells that do not show what `cells`
  // holds (and blanks in white on black around it), a cursor out of place.
  std::vector<std::string> Frame(const CellScreen& cells);

  // How the terminal's own codes show a cell of these colours and glyph.
  Appearance Expected(const Cell& cell) const;

  // The cells of the form the last frame wrote a glyph to (erasing aside).
  std::vector<std::pair<int, int>> Written() const;

  const std::string& bytes() const { return bytes_; }
  const TerminalModel& model() const { return model_; }
  int Top() const { return writer_.Top(); }
  int Left() const { return writer_.Left(); }

 private:
  TerminalProfile profile_;
  ColorDepth depth_;
  TerminalCodes codes_;
  ScreenWriter writer_;
  TerminalModel model_;
  int rows_;
  int cols_;
  std::string bytes_;
  // By whether the glyph shows an underline, then by ColourByte.
  std::array<std::array<Pen, 256>, 2> pens_;
  GlyphBytes glyphs_{std::nullopt};
};

}  // namespace lumeno::terminal
