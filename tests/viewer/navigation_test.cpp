/*
 * Plays scripted keys, clicks and wheel notches to a viewer holding a four-chapter fixture book
 * and compares where it ends up. Every table row runs through one parameterised test: a fresh
 * harness gets the book, the script is queued, the viewer runs until no event is left, and then
 * the shown page, both list selections and the focus are read. These are checked separately
 * because a selection can move without anything being opened. The tests after the tables read
 * counters, indicators, title and widths in the same way.
 */
#include <gtest/gtest.h>

#include <string>

#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

// "-C" has 3 pages, "01" 20, "02" 2, "03" 1. The page list's entries sit on rows 5.. at
// column 10, the chapter list's at column 4; "Chap" is at row 3 col 5, "Page" at col 10.
using enum Focus;

const std::vector<ChapterPlan> kBook{{"-C", 3}, {"", 20}, {"", 2}, {"", 1}};

// One script and the state it must leave. Indexes count from 0 and page labels from 1, so "-C p2"
// normally goes with pageIndex 1; rows where the two disagree cover a selection that moved without
// its page being shown.
struct Case {
  const char* name;
  const char* script;
  const char* page;  // line 1 of the page on screen
  int pageIndex;     // the page list's selection
  int chapterIndex;  // the chapter list's selection
  Focus focus;
};

class Navigation : public ::testing::TestWithParam<Case> {};

TEST_P(Navigation, GivesThePageSelectionsAndFocus) {
  const Case& c = GetParam();
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  PushScript(h.backend, c.script);
  // nullopt means the viewer is still open, which the checks below need since they read its live
  // controls; an exit code stops the test here.
  ASSERT_EQ(h.Run(), std::nullopt);
  EXPECT_EQ(h.PageLine(), c.page);
  EXPECT_EQ(h.controls().pageList.listIndex(), c.pageIndex);
  EXPECT_EQ(h.controls().chapterList.listIndex(), c.chapterIndex);
  EXPECT_EQ(h.Focused(), c.focus);
}

// PgDn moves 16 entries: index 0 becomes 16 (p17), then 32 is held at 19 (p20); PgUp from 19 gives
// 3 (p4). Left and Enter both select the next chapter without opening it, wrapping from index 3 to
// 0, but Left also puts the page selection back on 0 while the old page stays on screen. The digit
// 1 selects index 9, page 10, and p1 remains shown.
INSTANTIATE_TEST_SUITE_P(
    PageList, Navigation,
    ::testing::Values(
        Case{"StartUp", "", "-C p1", 0, 0, PageList}, Case{"Down", "Down", "-C p2", 1, 0, PageList},
        Case{"Right", "Right", "-C p2", 1, 0, PageList},
        Case{"DownStopsOnLast", "Down Down Down Down", "-C p3", 2, 0, PageList},
        Case{"Up", "Down Down Up", "-C p2", 1, 0, PageList},
        Case{"UpStopsOnFirst", "Up", "-C p1", 0, 0, PageList},
        Case{"End", "End", "-C p3", 2, 0, PageList},
        Case{"Home", "End Home", "-C p1", 0, 0, PageList},
        Case{"PgDn", "Enter Enter PgDn", "01 p17", 16, 1, PageList},
        Case{"PgDnStopsOnLast", "Enter Enter PgDn PgDn", "01 p20", 19, 1, PageList},
        Case{"PgUp", "Enter Enter End PgUp", "01 p4", 3, 1, PageList},
        Case{"LeftKeepsThePage", "Down Left", "-C p2", 0, 1, ChapterList},
        Case{"LeftThenTabDownShowsSecondPage", "Down Left Tab Down", "-C p2", 1, 1, PageList},
        Case{"EnterSelectsNextChapter", "Down Enter", "-C p2", 1, 1, ChapterList},
        Case{"Tab", "Tab", "-C p1", 0, 0, ChapterList},
        Case{"ShiftTab", "BTab", "-C p1", 0, 0, ChapterList},
        Case{"CtrlTabIsLeft", "Down C-Tab", "-C p2", 0, 1, ChapterList},
        Case{"PercentIsLeft", "Down %", "-C p2", 0, 1, ChapterList},
        Case{"DigitMovesWithoutShowing", "Enter Enter 1", "01 p1", 9, 1, PageList},
        Case{"LeftWrapsToFirstChapter", "Left End Tab Left", "-C p1", 0, 0, ChapterList},
        Case{"EnterWrapsToFirstChapter", "Left End Tab Enter", "-C p1", 0, 0, ChapterList},
        Case{"MinusAndEqualsMoveNothing", "Down - =", "-C p2", 1, 0, PageList}),
    [](const auto& p) { return std::string(p.param.name); });

// Enter and Right open the selected chapter at its first page even if it is already open, so "Down
// Tab Enter" goes from p2 back to p1. The apostrophe opens the selection and then moves it up by
// one, so "Tab Down '" shows 01 but ends on index 0. The longer scripts check that later keys, or
// a click on row 12 below the four entries, still find a valid selection.
INSTANTIATE_TEST_SUITE_P(
    ChapterList, Navigation,
    ::testing::Values(
        Case{"EnterReopensTheOpenChapter", "Down Tab Enter", "-C p1", 0, 0, PageList},
        Case{"EnterOpensSelected", "Tab Down Enter", "01 p1", 0, 1, PageList},
        Case{"RightOpensAndKeepsSelection", "Tab Down Right", "01 p1", 0, 1, PageList},
        Case{"RightOnLastEntry", "Tab End Right", "03 p1", 0, 3, PageList},
        Case{"RightOnFirstEntry", "Tab Right", "-C p1", 0, 0, PageList},
        Case{"MovingOpensNothing", "Tab Down Down Up", "-C p1", 0, 1, ChapterList},
        Case{"ApostropheOpensAndEndsOneHigher", "Tab Down '", "01 p1", 0, 0, PageList},
        // On the first entry the apostrophe no longer leaves the
        // chapter list without a selection; the first entry stays selected.
        Case{"ApostropheOnFirstKeepsTheFirstSelected", "Tab '", "-C p1", 0, 0, PageList},
        Case{"AltApostropheOnFirstKeepsTheFirstSelected", "Tab M-'", "-C p1", 0, 0, PageList},
        Case{"CtrlApostropheOnFirstKeepsTheFirstSelected", "Tab C-'", "-C p1", 0, 0, PageList},
        // These four keys once ended the session with fault 381.
        Case{"ApostropheOnFirstThenTabEnterOpensTheFirst", "Tab ' Tab Enter", "-C p1", 0, 0,
             PageList},
        Case{"ApostropheOnFirstThenTabRightOpensTheFirst", "Tab ' Tab Right", "-C p1", 0, 0,
             PageList},
        Case{"ApostropheOnFirstThenClickBelowTheEntries", "Tab ' L@12,4", "-C p1", 0, 0, PageList},
        Case{"ApostropheOnFirstThenLeftSelectsTheNext", "Tab ' Left", "-C p1", 0, 1, ChapterList},
        Case{"TabBack", "Tab Tab", "-C p1", 0, 0, PageList}),
    [](const auto& p) { return std::string(p.param.name); });

// An entry's index is its row minus 5, so L@7,4 means chapter index 2. The left button goes by the
// entry under it, and a press without a release selects a chapter but does not open it. The right
// button steps on from the current selection instead: R@5,10 lies on entry 0 yet turns to p2, and
// R@9,4 lies below the last chapter yet opens 01. Captions step the same way with either button.
INSTANTIATE_TEST_SUITE_P(
    Mouse, Navigation,
    ::testing::Values(
        Case{"LeftOnPageEntry", "L@6,10", "-C p2", 1, 0, PageList},
        Case{"LeftOnPageEntryFromChapterList", "Tab L@7,10", "-C p3", 2, 0, PageList},
        Case{"RightOnPageList", "R@5,10", "-C p2", 1, 0, PageList},
        Case{"RightOnLastPageStays", "End R@5,10", "-C p3", 2, 0, PageList},
        Case{"LeftOnChapterEntry", "L@6,4", "01 p1", 0, 1, PageList},
        Case{"LeftPressOnChapterEntrySelectsOnly", "Ldown@7,4", "-C p1", 0, 2, ChapterList},
        Case{"RightOnChapterListOpensNext", "R@9,4", "01 p1", 0, 1, PageList},
        Case{"RightOnChapterListWraps", "Tab End Tab R@9,4", "-C p1", 0, 0, PageList},
        Case{"ChapCaption", "L@3,5", "01 p1", 0, 1, PageList},
        Case{"ChapCaptionRightButton", "R@3,5", "01 p1", 0, 1, PageList},
        Case{"PageCaption", "L@3,10", "-C p2", 1, 0, PageList},
        Case{"PageCaptionStopsOnLast", "L@3,10 R@3,10 L@3,10", "-C p3", 2, 0, PageList}),
    [](const auto& p) { return std::string(p.param.name); });

// One notch at a time; the page is rows 4 to 21 from column 16 on.
INSTANTIATE_TEST_SUITE_P(
    Wheel, Navigation,
    ::testing::Values(
        Case{"DownOnPageList", "WheelDown@6,10", "-C p2", 1, 0, PageList},
        Case{"OnPageListStopsAtTheEnds",
             "WheelDown@6,10 WheelDown@6,10 WheelDown@6,10 WheelUp@6,10", "-C p2", 1, 0, PageList},
        Case{"UpOnFirstPageStays", "WheelUp@6,10", "-C p1", 0, 0, PageList},
        Case{"OnThePageTurnsPages", "WheelDown@10,40 WheelDown@4,16 WheelUp@21,70", "-C p2", 1, 0,
             PageList},
        Case{"OnThePageFromTheChapterList", "Tab WheelDown@10,40", "-C p2", 1, 0, ChapterList},
        Case{"OnChapterListMovesItsSelectionAndTakesTheKeys",
             "WheelDown@6,4 WheelDown@6,4 WheelUp@6,4", "-C p1", 0, 1, ChapterList},
        Case{"OnChapterListStopsAtTheEnds", "WheelUp@6,4", "-C p1", 0, 0, ChapterList},
        Case{"ThenEnterOpensTheChapter", "WheelDown@6,4 Enter", "01 p1", 0, 1, PageList},
        Case{"ThenTheWheelOnThePageTurnsIt", "WheelDown@6,4 WheelDown@10,40", "-C p2", 1, 1,
             ChapterList},
        Case{"ElsewhereDoesNothing", "WheelDown@0,40 WheelDown@23,40 WheelDown@3,5", "-C p1", 0, 0,
             PageList}),
    [](const auto& p) { return std::string(p.param.name); });

// Two Downs put the list on index 2, but the indicator counts the open chapter from 1 and so stays
// at 1 of 4 until something is opened.
TEST(NavigationState, ChapterListRunsAheadWhileIndicatorStays) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("Tab Down Down"), std::nullopt);
  EXPECT_EQ(h.controls().chapterIndicator.value(), 1);
  EXPECT_EQ(h.controls().chapterIndicator.max(), 4);
  EXPECT_EQ(h.controls().titleLine.caption(), "Fixture Book - Chapter -C");
}

TEST(NavigationState, CountersAndIndicatorsFollowTheOpenChapter) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("Tab Down Enter Down Down"), std::nullopt);
  EXPECT_EQ(h.controls().pageCounter.caption(), " 20");
  EXPECT_EQ(h.controls().pageIndicator.max(), 20);
  EXPECT_EQ(h.controls().pageIndicator.value(), 3);
  EXPECT_EQ(h.controls().chapterIndicator.value(), 2);
  // Only numbered chapters count here: four entries less "-C" give 3, whereas chapterIndicator
  // includes "-C" and stands at 2 for chapter 01.
  EXPECT_EQ(h.controls().chapterCounter.caption(), " 3");
  EXPECT_EQ(h.controls().titleLine.caption(), "Fixture Book - Chapter 01");
}

// The list is as wide as its largest page number needs: 99 pages take two digits and width 6, 100
// pages take three and width 7, which pushes the page indicator from column 14 to 15.
TEST(NavigationState, PageListWidensForThreeDigitPages) {
  ViewerHarness h;
  h.WriteBook(BuildBook({{"", 99}, {"", 100}, {"", 5}}));
  ASSERT_EQ(h.Run(""), std::nullopt);
  EXPECT_EQ(h.controls().pageList.width(), 6);
  EXPECT_EQ(h.controls().pageIndicator.left(), 14);
  EXPECT_EQ(h.controls().pageList.Item(98), "99");

  ViewerHarness wide;
  wide.WriteBook(BuildBook({{"", 99}, {"", 100}, {"", 5}}));
  ASSERT_EQ(wide.Run("Tab Down Enter"), std::nullopt);
  EXPECT_EQ(wide.controls().pageList.width(), 7);
  EXPECT_EQ(wide.controls().pageIndicator.left(), 15);
  EXPECT_EQ(wide.controls().pageList.Item(0), "001");
  EXPECT_EQ(wide.controls().pageList.Item(99), "100");
  EXPECT_NE(wide.Row(5).find("001"), std::string::npos);

  // Goes on from the 100-page chapter to the 5-page one; a width that only ever grew would still
  // be 7.
  ViewerHarness back;
  back.WriteBook(BuildBook({{"", 99}, {"", 100}, {"", 5}}));
  ASSERT_EQ(back.Run("Tab Down Enter Tab Down Enter"), std::nullopt);
  EXPECT_EQ(back.controls().pageList.width(), 6);
  EXPECT_EQ(back.controls().pageIndicator.left(), 14);
}

}  // namespace
}  // namespace lumeno::viewer::testing
