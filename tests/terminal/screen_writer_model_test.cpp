// What the screen writer sends, played on a model terminal: after every frame the terminal
// shows exactly the cells, whatever the writer chose to send, on the terminals of the
// built-in profiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/writer_on_model.h"
#include "terminal/console_profile.h"
#include "terminal/terminal_profile.h"

namespace lumeno::terminal {
namespace {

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

struct Terminal {
  const char* term;  // "console": Windows' with virtual-terminal sequences
  int rows = kScreenRows;
  int cols = kScreenCols;
};

TerminalProfile ProfileOf(const Terminal& terminal) {
  if (std::string_view(terminal.term) == "console") {
    return ConsoleProfile();
  }
  return *BuiltinProfile(terminal.term);
}

const Terminal kTerminals[] = {
    {"xterm-256color"},
    {"xterm"},
    {"screen-256color"},
    {"linux"},
    {"vt220"},
    {"vt100"},
    {"xterm-256color", 27, 84},
    {"linux", 30, 100},
    {"console"},
    {"console", 30, 120},
};

TEST(ScreenWriterOnATerminal, EveryFrameShowsTheCells) {
  for (const Terminal& terminal : kTerminals) {
    SCOPED_TRACE(std::string(terminal.term) + " " + std::to_string(terminal.cols) + "x" +
                 std::to_string(terminal.rows));
    WriterOnModel terminalOf(ProfileOf(terminal), terminal.rows, terminal.cols);
    const auto frame = [&terminalOf](const CellScreen& cells, const std::string& name) {
      for (const std::string& wrong : terminalOf.Frame(cells))
        ADD_FAILURE() << name << ": " << wrong;
    };
    const CellScreen form = FormScreen();
    frame(form, "the first frame");
    frame(WithBox(form), "a box drawn");
    frame(form, "the box taken away");
    std::mt19937 random(7);
    CellScreen screen = form;
    for (int round = 0; round < 30; ++round) {
      screen = Scrambled(screen, random);
      frame(screen, "random change " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace lumeno::terminal
