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
  // Each call has a harness of its own, so a script always starts from a freshly opened book and
  // nothing carries over from another test.
  ViewerHarness h;
  h.WriteBook(BuildBook({{"-C", 2, "Contents"}, {"", 120}, {"", 3}}));
  PushScript(h.backend, script);
  // This cannot be an ASSERT, which works only in functions that return nothing. If the viewer
  // ended early, the failure is recorded here and the rows are still returned for comparison.
  EXPECT_EQ(h.Run(), std::nullopt);
  // The rows are fetched before the harness, and the viewer with it, is destroyed on return.
  return h.backend.Rows();
}

// The title line shows "Contents", and the page list has two-digit entries although chapter 01 has
// 120 pages, because only the open chapter sets its width. The counters on row 22 read 2 and 2:
// two numbered chapters, without "-C", and two pages.
TEST(ViewerScreen, AtStartUp) {
  // There are 25 rows of 80 columns, with the blanks at the ends kept. The marks on the scroll
  // tracks, 16 rows from row 5 on, stand at 1 of 3 chapters and 1 of 2 pages: about a third of the
  // way down, on row 10, and half-way, on row 13. Since the values start at 1, a mark is not at
  // the top even for the first entry.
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
  // Comparing all rows at once also catches stray characters outside the controls.
  EXPECT_EQ(ScreenAfter(""), expected);
}

// The script ends with the menu still open, so the rows show it lying over the form.
TEST(ViewerScreen, WithTheMenuOpen) {
  // The menu covers columns 1 to 28 of rows 1 to 23: 15 commands and 6 separators inside its
  // border. It hides both lists and the two lines of page text, which end at column 27. What lies
  // to the right must stay as it was, so the status line, which begins at column 20, goes on with
  // "elp ]" after the menu's corner, and the title remains whole.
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
  // Alt-M is the only event, so no command of the menu has been chosen.
  EXPECT_EQ(ScreenAfter("M-m"), expected);
}

}  // namespace
}  // namespace lumeno::viewer::testing
