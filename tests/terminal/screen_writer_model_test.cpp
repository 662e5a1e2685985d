// What the screen writer sends, played on a model terminal: after every frame the terminal
// shows exactly the cells, whatever the writer chose to send, on the terminals of the
// built-in profiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"
#include "terminal_model.h"

namespace lumeno::tk {
namespace {

// The glyphs of code page 437 that show as nothing.
bool ShowsBlank(char32_t ch) {
  return ch == U' ';
}

// What a cell looks like to a reader: its glyph, and for a blank only the colour it fills.
struct Appearance {
  char32_t ch = U' ';
  Pen pen;
  bool operator==(const Appearance& other) const {
    if (ch != other.ch) return false;
    if (!ShowsBlank(ch)) return pen == other.pen;
    const auto fill = [](const Pen& p) {
      return p.reverse ? std::pair(p.fore, 1) : std::pair(p.back, 0);
    };
    return fill(pen) == fill(other.pen);
  }
};

std::ostream& operator<<(std::ostream& out, const Appearance& a) {
  return out << "U+" << std::hex << static_cast<int>(a.ch) << std::dec << " fore " << a.pen.fore
             << " back " << a.pen.back << (a.pen.bold ? " bold" : "")
             << (a.pen.reverse ? " reverse" : "");
}

struct Terminal {
  const char* term;
  int rows = kScreenRows;
  int cols = kScreenCols;
};

class Check {
 public:
  explicit Check(const Terminal& terminal)
      : profile_(*BuiltinProfile(terminal.term)),
        depth_(DepthOf(profile_)),
        codes_(CodesFor(profile_, depth_)),
        writer_(codes_, depth_),
        model_(terminal.rows, terminal.cols, profile_.backColorErase),
        rows_(terminal.rows),
        cols_(terminal.cols) {
    writer_.Forget(rows_, cols_);
    for (const PairColors& pair : PairsFor(depth_)) {
      const auto index = static_cast<std::size_t>(pair.pair);
      if (pairs_.size() <= index) pairs_.resize(index + 1);
      pairs_[index] = pair;
    }
  }

  // Sends the frame for `cells` and compares every cell the terminal shows.
  void Frame(const CellScreen& cells, const std::string& name) {
    model_.ForgetTouches();
    bytes_ = writer_.Frame(cells);
    model_.Feed(bytes_);
    for (const std::string& fault : model_.faults()) ADD_FAILURE() << name << ": " << fault;
    int wrong = 0;
    for (int row = 0; row < rows_ && wrong < 5; ++row) {
      for (int col = 0; col < cols_ && wrong < 5; ++col) {
        const int formRow = row - writer_.Top();
        const int formCol = col - writer_.Left();
        const bool inForm = kScreenRect.Contains(formRow, formCol);
        const Cell cell = inForm ? cells.At(formRow, formCol) : Cell{' ', 7, 0};
        const ShownCell& shown = model_.At(row, col);
        const Appearance expected = Expected(cell);
        const Appearance actual{shown.ch, shown.pen};
        if (!(actual == expected)) {
          ++wrong;
          ADD_FAILURE() << name << ": cell " << row << "," << col << " shows " << actual << ", not "
                        << expected;
        }
      }
    }
    if (cells.cursor) {
      EXPECT_TRUE(model_.CursorShown()) << name;
      EXPECT_EQ(model_.Row(), cells.cursor->first + writer_.Top()) << name;
      EXPECT_EQ(model_.Col(), cells.cursor->second + writer_.Left()) << name;
    } else if (!codes_.civis.empty()) {
      EXPECT_FALSE(model_.CursorShown()) << name;
    }
  }

  const std::string& bytes() const { return bytes_; }
  const TerminalModel& model() const { return model_; }
  int Top() const { return writer_.Top(); }
  int Left() const { return writer_.Left(); }

 private:
  // The pen the terminal's own codes give a look, played on a terminal of its own.
  Appearance Expected(const Cell& cell) const {
    const CellLook look = LookFor(depth_, cell.fore, cell.back);
    std::string sgr = codes_.sgr0;
    if (look.bold) sgr += codes_.bold;
    if (look.reverse) sgr += codes_.rev;
    if (look.pair > 0) {
      const PairColors& colours = pairs_[static_cast<std::size_t>(look.pair)];
      sgr += codes_.setaf[static_cast<std::size_t>(colours.fore)];
      sgr += codes_.setab[static_cast<std::size_t>(colours.back)];
    }
    TerminalModel probe(1, 1, false);
    probe.Feed(sgr);
    const char32_t glyph = Cp437ToUnicode(cell.ch);
    return Appearance{look.blank ? U' ' : glyph, probe.CurrentPen()};
  }

  TerminalProfile profile_;
  ColorDepth depth_;
  TerminalCodes codes_;
  ScreenWriter writer_;
  TerminalModel model_;
  int rows_;
  int cols_;
  std::vector<PairColors> pairs_;
  std::string bytes_;
};

// A form like the viewer's: a menu row, frames, lists and text in several colours, blank
// areas of different colours, the cursor in a list.
CellScreen FormScreen() {
  CellScreen s;
  s.Fill(Rect{0, 0, 1, 80}, Cell{' ', 0, 7});
  s.Text(0, 2, "Menu", 0, 7);
  s.Put(0, 2, Cell{'M', 15, 7});
  s.Fill(Rect{1, 0, 24, 80}, Cell{' ', 0, 3});
  s.Fill(Rect{1, 0, 1, 80}, Cell{0xC4, 15, 3});
  s.Fill(Rect{24, 0, 1, 80}, Cell{0xC4, 8, 3});
  for (int row = 2; row < 24; ++row) {
    s.Put(row, 0, Cell{0xB3, 15, 3});
    s.Put(row, 79, Cell{0xB3, 8, 3});
  }
  s.Fill(Rect{3, 16, 20, 62}, Cell{' ', 0, 7});
  for (int line = 0; line < 18; ++line) {
    s.Text(4 + line, 17, "Line " + std::to_string(line) + " of the page, some words", 0, 7);
  }
  s.Fill(Rect{4, 2, 18, 6}, Cell{' ', 3, 0});
  for (int entry = 0; entry < 12; ++entry) s.Text(4 + entry, 3, std::to_string(entry + 1), 3, 0);
  s.Fill(Rect{6, 2, 1, 6}, Cell{' ', 0, 3});
  s.Text(6, 3, "3", 0, 3);
  s.Put(12, 14, Cell{0xDB, 0, 7});
  s.Put(13, 14, Cell{0xB0, 0, 7});
  s.Text(23, 20, "[ Esc = Exit ]", 14, 1);
  s.Put(24, 79, Cell{0xD9, 8, 3});
  s.cursor = std::pair{6, 3};
  return s;
}

// A box over the middle, as the exit box is drawn.
CellScreen WithBox(CellScreen s) {
  s.Fill(Rect{9, 26, 8, 28}, Cell{' ', 0, 7});
  s.Fill(Rect{9, 27, 1, 26}, Cell{0xC4, 15, 7});
  s.Fill(Rect{16, 27, 1, 26}, Cell{0xC4, 8, 7});
  s.Text(11, 28, "     Exit Program", 0, 7);
  s.Text(14, 29, "[   OK   ]", 15, 1);
  s.Text(14, 41, "[ Cancel ]", 0, 7);
  s.cursor.reset();
  return s;
}

// Runs of random glyphs and colours over a random part of the screen.
CellScreen Scrambled(CellScreen s, std::mt19937& random) {
  std::uniform_int_distribution<int> any(0, 255);
  std::uniform_int_distribution<int> colour(0, 15);
  std::uniform_int_distribution<int> rowOf(0, kScreenRows - 1);
  std::uniform_int_distribution<int> colOf(0, kScreenCols - 1);
  for (int run = 0; run < 40; ++run) {
    const int row = rowOf(random);
    const int col = colOf(random);
    const int length = std::min(kScreenCols - col, 1 + any(random) % 30);
    const bool blank = any(random) % 2 == 0;
    const auto fore = static_cast<std::uint8_t>(colour(random));
    const auto back = static_cast<std::uint8_t>(colour(random));
    for (int c = col; c < col + length; ++c) {
      const auto ch = static_cast<std::uint8_t>(blank ? ' ' : any(random));
      s.Put(row, c, Cell{ch, fore, back});
    }
  }
  s.cursor = any(random) % 3 == 0 ? std::nullopt : std::optional(std::pair{rowOf(random), 5});
  return s;
}

const Terminal kTerminals[] = {
    {"xterm-256color"}, {"xterm"}, {"screen-256color"},        {"linux"},
    {"vt220"},          {"vt100"}, {"xterm-256color", 27, 84}, {"linux", 30, 100},
};

TEST(ScreenWriterOnATerminal, EveryFrameShowsTheCells) {
  for (const Terminal& terminal : kTerminals) {
    SCOPED_TRACE(std::string(terminal.term) + " " + std::to_string(terminal.cols) + "x" +
                 std::to_string(terminal.rows));
    Check check(terminal);
    const CellScreen form = FormScreen();
    check.Frame(form, "the first frame");
    check.Frame(WithBox(form), "a box drawn");
    check.Frame(form, "the box taken away");
    std::mt19937 random(7);
    CellScreen screen = form;
    for (int round = 0; round < 30; ++round) {
      screen = Scrambled(screen, random);
      check.Frame(screen, "random change " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace lumeno::tk
