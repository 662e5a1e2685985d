#include "terminal/cursor_motion.h"

#include <gtest/gtest.h>

#include <string>

namespace lumeno::terminal {
namespace {

std::string Cup(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

TEST(CursorMotionTest, TakesTheShortestMoveTheTerminalHas) {
  CursorMotion motion(
      Cup, [](int col) { return "\x1b[" + std::to_string(col + 1) + "G"; },
      [](int n) { return "\x1b[" + std::to_string(n) + "C"; }, true);
  EXPECT_EQ(motion.Shortest(std::nullopt, 3, 10), "\x1b[4;11H");
  EXPECT_EQ(motion.Shortest(std::pair{3, 8}, 3, 10), "\x1b[2C");
  EXPECT_EQ(motion.Shortest(std::pair{3, 70}, 4, 0), "\r\n");
}

// A damaged entry may make every move expand to nothing: no move is sent, nothing breaks.
TEST(CursorMotionTest, AnEntryWhoseMovesAreEmptySendsNone) {
  CursorMotion motion([](int, int) { return std::string(); }, nullptr, nullptr, false);
  EXPECT_EQ(motion.Shortest(std::nullopt, 3, 10), "");
  EXPECT_EQ(motion.Shortest(std::pair{3, 2}, 3, 10), "");
}

}  // namespace
}  // namespace lumeno::terminal
