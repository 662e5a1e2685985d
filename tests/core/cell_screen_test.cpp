#include "core/cell_screen.h"

#include <gtest/gtest.h>

namespace lumeno {
namespace {

// A fill as it should come out: every cell of the rectangle that lies on the screen, and
// nothing else.
TEST(CellScreen, FillCoversTheRectangleOnTheScreenAndNothingElse) {
  const Rect table[] = {
      {3, 0, 4, kScreenCols},            // whole rows
      {0, 0, kScreenRows, kScreenCols},  // the screen
      {-2, -5, 4, kScreenCols + 10},     // whole rows, clipped on every side
      {5, 10, 3, 20},                    // part of some rows
      {2, 79, 7, 1},                     // a column
      {24, 0, 3, kScreenCols},           // the last row, the rest below the screen
      {6, 6, 0, 10},                     // empty
      {30, 0, 2, kScreenCols},           // below the screen
  };
  const Cell ink{0xC4, 14, 1};
  for (const Rect& area : table) {
    CellScreen screen;
    screen.Put(0, 0, Cell{'x', 2, 3});
    screen.Put(kScreenRows - 1, kScreenCols - 1, Cell{'y', 4, 5});
    CellScreen expected = screen;
    for (int row = area.top; row < area.bottom(); ++row) {
      for (int col = area.left; col < area.right(); ++col) expected.Put(row, col, ink);
    }
    screen.Fill(area, ink);
    EXPECT_TRUE(screen == expected)
        << area.top << "," << area.left << " " << area.height << "x" << area.width;
  }
}

}  // namespace
}  // namespace lumeno
