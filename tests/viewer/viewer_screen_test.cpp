// The whole screen of the viewer form as a reader sees it: every control in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

// A special chapter of 2 pages, then chapters of 120 and 3 pages.
std::vector<std::string> ScreenAfter(const char* script) {
  // Each call gets its own harness, so a script leaves nothing behind for the next test.
  ViewerHarness h;
  // Three chapters, the first open at the start, give lists short enough that most of their rows
  // stay blank.
  h.WriteBook(BuildBook({{"-C", 2, "Contents"}, {"", 120}, {"", 3}}));
  // The keys are queued before Run, which has to find them waiting; an empty script leaves the
  // screen as it is drawn at the start.
  PushScript(h.backend, script);
  EXPECT_EQ(h.Run(), std::nullopt);
  return h.backend.Rows();
}

// Pins all 25 rows of 80 columns. The page list has the double border because it holds the focus
// at the start. The counter under the chapter list reads 2 although the list has three entries,
// -C, 01 and 02. The thumbs do not rest at the top: with 16 entry rows from row 5 on, the first of
// three chapters has its thumb on row 10 (5 + 16 / 3) and the first of two pages on row 13 (5 + 16
// / 2).
TEST(ViewerScreen, AtStartUp) {
  const std::vector<std::string> expected{
      "  Menu                                                                          ",
      "┌──────────────────────────────────────────────────────────────────────────────┐",
      "│                                  Fixture Book - Contents                     │",
      "│  Chap  Page   ┌────────────────────────────────────────────────────────────┐ │",
      "│▲┌────┐╔════╗▲ │-C p1                                                       │ │",
      "│░│ -C │║ 01 ║░ │second line                                                 │ │",
      "│░│ 01 │║ 02 ║░ │                                                            │ │",
      "│░│ 02 │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│█│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║█ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│░│    │║    ║░ │                                                            │ │",
      "│▼└────┘╚════╝▼ │                                                            │ │",
      "│    2     2    └────────────────────────────────────────────────────────────┘ │",
      "│                   [ F-1 = Help ]    [ Alt-M = Menu ]    [ Esc = Exit ]       │",
      "└──────────────────────────────────────────────────────────────────────────────┘",
  };
  // Rows are compared as text only, so a change of colour alone does not show here; the focus test
  // below looks at colours.
  EXPECT_EQ(ScreenAfter(""), expected);
}

// Where double lines look single (a terminal without UTF-8), the list with the focus has
// its border in reverse: the chapter list takes columns 2-7, the page list 8-13.
TEST(ViewerScreen, FocusShowsWhereDoubleLinesLookSingle) {
  ViewerHarness h;
  // Set before the first Run, so that the very first drawing already has to mark the focus by
  // colour.
  h.backend.doubleLines = false;
  h.WriteBook(BuildBook({{"-C", 2, "Contents"}, {"", 120}, {"", 3}}));
  // Samples one list as a string of the form "top/middle/bottom/inside". It captures the harness
  // by reference and reads the colours anew at each call, so the same lambda serves before and
  // after the Tab.
  const auto borders = [&h](int left) {
    // The colour rows hold one character per cell, so a column is also a string index; the rows of
    // text, with their multi-byte line characters, could not be cut this way.
    const std::vector<std::string> back = h.backend.BackColors();
    const std::vector<std::string> fore = h.backend.ForeColors();
    std::string cells;
    // Rows 4 and 21 are the top and bottom borders; row 12 crosses the two sides where both lists
    // are blank, so no entry's colours get into the sample.
    for (const int row : {4, 12, 21}) {
      cells += back[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(left), 6);
      cells += '/';
    }
    // Row 10 is blank in both lists too. The four columns between the sides, 3-6 or 9-12, show
    // whether the colour change stays on the border.
    return cells + fore[10].substr(static_cast<std::size_t>(left + 1), 4);
  };
  ASSERT_EQ(h.Run(), std::nullopt);
  // Both strings are taken now because the second Run redraws the screen they come from.
  const std::string plain = borders(2);
  const std::string reversed = borders(8);
  // Back colours of the top, a middle and the bottom row, then the fore colour inside.
  EXPECT_EQ(plain, "333333/333333/333333/0000") << "the chapter list, as designed";
  // Read clockwise from the top left, the f edge covers the top and the left side and the 8 edge
  // the right side and the bottom; the top right and bottom left corners belong to the 8 edge. The
  // inner cells of the middle row keep the 3 of the plain list.
  EXPECT_EQ(reversed, "fffff8/f33338/888888/0000") << "the page list: its light and dark edges";
  PushScript(h.backend, "Tab");
  ASSERT_EQ(h.Run(), std::nullopt);
  // The two samples must have changed places exactly: the list that gains the focus takes over the
  // whole look, and the one that loses it keeps no trace.
  EXPECT_EQ(borders(2), reversed);
  EXPECT_EQ(borders(8), plain);
}

// The menu box takes columns 1-28 of rows 1-23 and hides what lies under it, while everything
// outside keeps its startup content. That is why row 23 goes on with "elp ]": the box ends on
// column 28, where the H of Help stood.
TEST(ViewerScreen, WithTheMenuOpen) {
  const std::vector<std::string> expected{
      "  Menu                                                                          ",
      "┌┌──────────────────────────┐──────────────────────────────────────────────────┐",
      "││ Help                  F1 │      Fixture Book - Contents                     │",
      "││ About Program            │────────────────────────────────────────────────┐ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Print Screen          F2 │                                                │ │",
      "││ Disk Screen Save      F3 │                                                │ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Set Book Mark         F4 │                                                │ │",
      "││ Go To Book Mark       F5 │                                                │ │",
      "││ Book Select           F6 │                                                │ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Find / HyperSearch    F7 │                                                │ │",
      "││ Return to Hyp Start   F8 │                                                │ │",
      "││ Word Line Count          │                                                │ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Current Color Save       │                                                │ │",
      "││ Original Color           │                                                │ │",
      "││ Mono Color               │                                                │ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Install New Book         │                                                │ │",
      "│├──────────────────────────┤                                                │ │",
      "││ Quit / Exit              │────────────────────────────────────────────────┘ │",
      "│└──────────────────────────┘elp ]    [ Alt-M = Menu ]    [ Esc = Exit ]       │",
      "└──────────────────────────────────────────────────────────────────────────────┘",
  };
  // M-m is the Alt-M that the bottom line of the form offers; the script ends there, so the menu
  // is still open when the rows are taken.
  EXPECT_EQ(ScreenAfter("M-m"), expected);
}

}  // namespace
}  // namespace lumeno::viewer::testing
