/*
 * Checks the byte floors against totals added up by hand. The table tests start each case from a
 * fresh default screen, let its function change cells, and compare the floor with a sum whose
 * terms follow the order of writing. Cells count from zero but escape sequences from one, so cell
 * (2, 5) is addressed as row 3, column 6.
 */
#include "repaint_floor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lumeno::bench {
namespace {

struct FloorCase {
  std::string name;
  std::function<void(CellScreen&)> change;
  std::size_t bytes;
};

CellScreen Text(int row, int col, std::string_view text) {
  CellScreen screen;
  screen.Text(row, col, text, 7, 0);
  return screen;
}

TEST(RepaintFloor, CountsMovesGlyphsColoursAndErasures) {
  // White on black is "ESC[37;40m", 8 bytes; a move to row 3, column 6 is "ESC[3;6H", 6.
  const FloorCase cases[] = {
      {"nothing changed", [](CellScreen&) {}, 0},
      {"one letter",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{'x', 7, 0});
       },
       6 + 8 + 1},
      {"a box-drawing glyph is three bytes",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{0xC4, 7, 0});
       },
       6 + 8 + 3},
      {"a one-cell gap is written over, not skipped",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{'x', 7, 0});
         // The 3 is x, the unchanged blank at column 6 and y: one byte for the blank is less than
         // even the shortest CUF.
         s.Put(2, 7, Cell{'y', 7, 0});
       },
       6 + 8 + 3},
      {"a far cell on the same row is reached with CHA",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{'x', 7, 0});
         s.Put(2, 40, Cell{'y', 7, 0});
       },
       6 + 8 + 1 + 5 + 1},
      {"a new colour costs its SGR; a bright background one more byte",
       [](CellScreen& s) {
         // Background 15 is sent as 107, so the SGR is "ESC[30;107m", 9 bytes instead of 8.
         s.Put(2, 5, Cell{'x', 0, 15});
       },
       6 + 9 + 1},
      {"a change of the foreground alone sends only it",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{'x', 7, 0});
         s.Put(2, 6, Cell{'y', 15, 0});
       },
       6 + 8 + 1 + 5 + 1},
      {"the first cell of the next row is reached with CR LF",
       [](CellScreen& s) {
         s.Put(2, 79, Cell{'x', 7, 0});
         s.Put(3, 0, Cell{'y', 7, 0});
       },
       7 + 8 + 1 + 2 + 1},
  };
  for (const FloorCase& c : cases) {
    const CellScreen before;
    CellScreen after;
    c.change(after);
    EXPECT_EQ(RepaintFloor(before, after), c.bytes) << c.name;
  }
}

TEST(RepaintFloor, ErasesLongBlankRunsInsteadOfWritingThem) {
  // Text goes away: thirty cells in the middle of row 3, and the end of row 4.
  const CellScreen before = [] {
    CellScreen s = Text(2, 10, std::string(30, 'a'));
    s.Text(3, 50, std::string(30, 'b'), 7, 0);
    s.Put(2, 60, Cell{'z', 7, 0});
    return s;
  }();
  CellScreen after = before;
  after.Text(2, 10, std::string(30, ' '), 7, 0);
  after.Text(3, 50, std::string(30, ' '), 7, 0);
  // A changed cell beyond the erased run makes the next move count: ECH leaves the cursor at
  // column 10, so erasing and moving on costs 5 + 5 bytes, against 30 for writing the blanks
  // alone.
  after.Put(2, 60, Cell{'q', 7, 0});
  // "ESC[3;11H" SGR "ESC[30X", then "ESC[61G" q; "ESC[4;51H" "ESC[K".
  EXPECT_EQ(RepaintFloor(before, after), 7 + 8 + 5 + 5 + 1 + 7 + 3);
  // Three blanks are cheaper to write than to erase and skip.
  CellScreen small = Text(2, 10, "abcd");
  CellScreen cleared = small;
  cleared.Text(2, 10, "   d", 7, 0);
  // Erasing would take 4 bytes for "ESC[3X" and 4 more to move on, while three written blanks end
  // right at the e.
  cleared.Put(2, 13, Cell{'e', 7, 0});
  EXPECT_EQ(RepaintFloor(small, cleared), 7 + 8 + 3 + 1);
}

TEST(FirstFrameFloor, ClearsInTheColoursOfABlankOrPaintsEveryCell) {
  // White on black is "ESC[37;40m", 8 bytes; the clear "ESC[H ESC[2J" 7.
  const FloorCase cases[] = {
      {"blanks in one colour: only the clear in it", [](CellScreen&) {}, 8 + 7},
      {"a letter on them: then a move to it and the letter",
       [](CellScreen& s) {
         s.Put(2, 5, Cell{'x', 7, 0});
       },
       8 + 7 + 6 + 1},
      {"the blank takes the colours most of the screen has: the last row is erased",
       [](CellScreen& s) {
         // The clear leaves the cursor in column 0, so VPA alone reaches the last row.
         s.Fill(Rect{0, 0, 24, 80}, Cell{' ', 0, 1});
       },
       8 + 7 + 5 + 8 + 3},  // VPA "ESC[25d", SGR, EL
      {"no blank: every cell painted, from the top left",
       [](CellScreen& s) {
         // Clearing first would save the 6-byte move but add 7 bytes, one more in all.
         s.Fill(kScreenRect, Cell{'x', 7, 0});
       },
       6 + 8 + 80 * 25 + 2 * 24},
  };
  for (const FloorCase& c : cases) {
    CellScreen frame;
    c.change(frame);
    EXPECT_EQ(FirstFrameFloor(frame), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace lumeno::bench
