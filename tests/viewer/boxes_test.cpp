/*
 * Drives a whole viewer in process with scripted keys and clicks, then reads the fake terminal's
 * cells, the focus and the page line to see what a box did. A run that uses up its script while
 * the viewer is still open returns nothing, and one that ends through the exit box returns 0. That
 * result is therefore checked before the screen is. Each test builds its own harness and book, so
 * none depends on another's order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/version.h"
#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

namespace fs = std::filesystem;
// The first chapter has three pages and the second two, so one Down from the start gives "01 p2",
// a line that shows whether a later key moved the page.
const std::vector<ChapterPlan> kBook{{"", 3}, {"", 2}};

// The newline after each row keeps a searched text from matching across two rows.
std::string Screen(const ViewerHarness& h) {
  std::string screen;
  for (const auto& row : h.backend.Rows()) screen += row + "\n";
  return screen;
}

struct BoxCase {
  const char* name;
  const char* script;
  const char* shows;  // text the screen holds at the end
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, OpenFromEverywhere) {
  const BoxCase& c = GetParam();
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  PushScript(h.backend, c.script);
  ASSERT_EQ(h.Run(), std::nullopt);
  EXPECT_NE(Screen(h).find(c.shows), std::string::npos) << Screen(h);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Boxes,
    ::testing::Values(BoxCase{"F1FromPageList", "F1", "Sample Book Lumeno"},
                      BoxCase{"F1FromChapterList", "Tab F1", "Sample Book Lumeno"},
                      BoxCase{"HelpFromMenu", "M-m h", "Sample Book Lumeno"},
                      BoxCase{"StatusLineClick", "L@23,40", "Sample Book Lumeno"},
                      BoxCase{"AboutFromMenu", "M-m a", "Deluxe Lumeno Available"},
                      BoxCase{"ExitFromPageList", "Esc", "Exit Program"},
                      BoxCase{"ExitFromChapterList", "Tab Esc", "Exit Program"},
                      BoxCase{"ExitFromMenu", "M-m q", "Exit Program"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Boxes, EscClosesHelpWithoutTheExitBox) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("Down F1 Esc"), std::nullopt);
  EXPECT_EQ(Screen(h).find("Sample Book Lumeno"), std::string::npos);
  EXPECT_EQ(Screen(h).find("Exit Program"), std::string::npos);
  EXPECT_EQ(h.PageLine(), "01 p2");
  EXPECT_EQ(h.Focused(), Focus::PageList);
}

TEST(Boxes, HelpShowsTheBooksCopyright) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("F1"), std::nullopt);
  EXPECT_NE(Screen(h).find("Copyright -\u25BA    (c) Fixture"), std::string::npos);
}

TEST(Boxes, StatusLineClickDoesNothingWhileThePageCoverShows) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run(), std::nullopt);
  // The cover goes up only after a first run, because the controls must exist by then. The one
  // click has to supply both events dispatched below.
  h.controls().pageCover.SetVisible(true);
  h.backend.PushClick(23, 40);
  h.toolkit->Dispatch(*h.backend.NextEvent());
  h.toolkit->Dispatch(*h.backend.NextEvent());
  h.toolkit->Refresh();
  EXPECT_EQ(Screen(h).find("Sample Book Lumeno"), std::string::npos);
}

TEST(Exit, CancelChangesNothingAndEscOpensTheBoxAgain) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  // Down shows page 2, the first Esc opens the box and the second cancels it. Tab and Down then
  // pick the second chapter, index 1, while the page stays at "01 p2".
  ASSERT_EQ(h.Run("Down Esc Esc Tab Down Esc"), std::nullopt);
  EXPECT_NE(Screen(h).find("Exit Program"), std::string::npos);
  EXPECT_EQ(h.PageLine(), "01 p2");
  EXPECT_EQ(h.controls().chapterList.listIndex(), 1);
}

TEST(Exit, CancelButtonClick) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("Down Esc"), std::nullopt);
  // The Cancel button stands right of OK on the button row of the centred box.
  int row = -1;
  int col = -1;
  const CellScreen& screen = h.backend.screen();
  for (int r = 0; r < kScreenRows && col < 0; ++r) {
    // The bound keeps the six cells read inside the row.
    for (int c = 0; c + 6 <= kScreenCols; ++c) {
      std::string word;
      for (int i = 0; i < 6; ++i) word += static_cast<char>(screen.At(r, c + i).ch);
      if (word == "Cancel") {
        row = r;
        col = c;
        break;
      }
    }
  }
  ASSERT_GE(col, 0);
  // A fresh viewer given the same keys puts the box in the same place, so the cell found above is
  // still right.
  ViewerHarness again;
  again.WriteBook(BuildBook(kBook));
  PushScript(again.backend, "Down Esc L@" + std::to_string(row) + "," + std::to_string(col + 1));
  ASSERT_EQ(again.Run(), std::nullopt);
  EXPECT_EQ(Screen(again).find("Exit Program"), std::string::npos);
  EXPECT_EQ(again.PageLine(), "01 p2");
}

TEST(Exit, EnterEndsWithTheReportAndNoLog) {
  for (const char* script : {"Esc Enter", "Tab Esc Enter", "M-m q Enter"}) {
    ViewerHarness h;
    h.WriteBook(BuildBook(kBook));
    EXPECT_EQ(h.Run(script), 0) << script;
    EXPECT_TRUE(h.backend.leftFullScreen());
    // The count must hold before lines are indexed.
    ASSERT_EQ(h.backend.lines().size(), 11u) << script;
    EXPECT_EQ(h.backend.lines()[0], "Version \xC4\x10 " + std::string(lumeno::build::kVersion));
    EXPECT_EQ(h.backend.lines()[3], "Code V \xC4\x10 2  2");
    EXPECT_FALSE(fs::exists(h.dir() / "LUMENO.ERR"));
  }
}

TEST(Menu, DisabledItemsAndTheirKeysDoNothing) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  // A disabled item leaves the menu open, so each Esc closes the menu.
  ASSERT_EQ(h.Run("Down F2 F3 F4 F5 F6 F7 F8 M-m p Esc M-m d Esc"), std::nullopt);
  EXPECT_EQ(h.PageLine(), "01 p2");
  EXPECT_EQ(h.Focused(), Focus::PageList);
}

}  // namespace
}  // namespace lumeno::viewer::testing
