// What the test form looks like: glyphs row by row, then colours where they matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"

namespace lumeno::tk {
namespace {

using test::Harness;
using test::Padded;

// Lets an expected picture list just its top rows: the missing ones are added as empty strings,
// then every row is padded to full width.
std::vector<std::string> Screen(std::vector<std::string> rows) {
  rows.resize(kScreenRows);
  for (std::string& row : rows) row = Padded(row);
  return rows;
}

// The resting picture, with the focus on the first list and the menu closed. The index is the
// screen row, so row 0 is the menu bar. Tests copy it and replace the rows they expect to differ.
// Each line-drawing character takes three bytes in UTF-8, so a byte position in these strings is
// not a screen column.
const std::vector<std::string> kFormRows = {
    "  Menu",
    "┌──────────────────────────────────────┐",
    "│   Title                              │",
    "│╔═══╗ ┌───┐▲ ┌──────────────────┐     │",
    "│║ 01║ │ -C│█ │inside            │     │",
    "│║ 02║ │ 01│░ │          01234567│     │",
    "│║ 03║ │ 02│░ │                  │     │",
    "│║ 04↓ │   │░ │                  │     │",
    "│╚═══╝ └───┘▼ └──────────────────┘     │",
    "│   12                                 │",
    "└──────────────────────────────────────┘",
};

TEST(ScreenDump, TheFormAsDrawnAfterShow) {
  Harness h;
  h.Show();
  EXPECT_EQ(h.Rows(), Screen(kFormRows));
  EXPECT_EQ(h.backend.screen().cursor, (std::pair{4, 2}));  // on the focused list's selection
}

TEST(ScreenDump, TheFocusedListHasADoubleBorderInItsOwnCells) {
  Harness h;
  h.backend.PushKeys("Tab");
  h.Show();
  std::vector<std::string> expected = kFormRows;
  expected[3] = "│┌───┐ ╔═══╗▲ ┌──────────────────┐     │";
  expected[4] = "││ 01│ ║ -C║█ │inside            │     │";
  expected[5] = "││ 02│ ║ 01║░ │          01234567│     │";
  expected[6] = "││ 03│ ║ 02║░ │                  │     │";
  expected[7] = "││ 04↓ ║   ║░ │                  │     │";
  expected[8] = "│└───┘ ╚═══╝▼ └──────────────────┘     │";
  EXPECT_EQ(h.Rows(), Screen(expected));

  // Back with Shift+Tab: the single lines again, the double ones on the first list.
  Harness back;
  // The first half has shown that Tab moves the focus, so matching the resting picture here means
  // that BTab brought it back.
  back.backend.PushKeys("Tab BTab");
  back.Show();
  EXPECT_EQ(back.Rows(), Screen(kFormRows));
}

TEST(ScreenDump, ListScrollMarksAndScrollBarThumbFollowTheirValues) {
  Harness h;
  // Replaces the harness's own load handler, which would select entry 0. Entry 3 is the last one
  // in view at top 0, so the Down that follows has to scroll.
  h.form.form.load = [&] {
    h.form.pages.SetListIndex(3);
    h.form.pages.HandleKey(KeyInput{Key::Down, 0, {}});  // index 4, top 1
    h.form.bar.SetMax(6);
    h.form.bar.SetValue(6);
    h.form.count.SetVisible(false);
    h.form.secret.SetVisible(true);
  };
  h.Show();
  const std::vector<std::string> rows = h.Rows();
  // With entries hidden on both sides, the list shows an up mark on its first row and a down mark
  // on its last. Index 4 less top 1 puts the selected "05" three rows below row 4, on row 7, where
  // the cursor is expected too.
  EXPECT_EQ(rows[4], Padded("│║ 02↑ │ -C│░ │inside            │     │"));
  EXPECT_EQ(rows[5], Padded("│║ 03║ │ 01│░ │          01234567│     │"));
  EXPECT_EQ(rows[7], Padded("│║ 05↓ │   │█ │                  │     │"));
  EXPECT_EQ(rows[9], Padded("│      TALK                            │"));
  EXPECT_EQ(h.backend.screen().cursor, (std::pair{7, 2}));
}

TEST(ScreenDump, ThreeDEdgesAreLightTopLeftAndDarkBottomRightOrFlat) {
  Harness h;
  h.Show();
  const std::string rest(40, '0');  // the form behind, fore 0
  std::vector<std::string> fore = h.backend.ForeColors();
  // Each colour row is a string of hex digits, one per cell, so indexes are screen columns. The
  // top edge is light up to its right corner, which is already dark; the bottom edge is dark from
  // corner to corner.
  EXPECT_EQ(fore[1], std::string(39, 'f') + "8" + rest);
  EXPECT_EQ(fore[2].substr(0, 1) + fore[2].substr(39, 1), "f8");
  EXPECT_EQ(fore[10], std::string(40, '8') + rest);
  EXPECT_EQ(h.backend.BackColors()[1], std::string(40, '3') + std::string(40, '7'));

  h.toolkit.SetInterfaceColor(InterfaceColor::ThreeD, 0);
  // The colour changes after Show has returned, so the form has to be drawn again before the rows
  // are read.
  h.toolkit.Refresh();
  fore = h.backend.ForeColors();
  EXPECT_EQ(fore[1], std::string(80, '0'));
  EXPECT_EQ(fore[10], std::string(80, '0'));
  EXPECT_EQ(h.Rows(), Screen(kFormRows));  // same glyphs either way
}

TEST(ScreenDump, SelectedEntryIsReversedAndTheMenuBarShowsTheAccessKey) {
  Harness h;
  h.Show();
  const auto fore = h.backend.ForeColors();
  const auto back = h.backend.BackColors();
  // Column 0 is the background frame, 1 and 5 are the list's borders, and 2-4 hold the selected
  // entry. Its colours are the normal 0 on 7 swapped to 7 on 0.
  EXPECT_EQ(back[4].substr(0, 6), "370007");
  EXPECT_EQ(fore[4].substr(1, 5), "f7778");
  EXPECT_EQ(back[5].substr(1, 5), "77777");
  EXPECT_EQ(fore[0].substr(0, 7), "00f0000");
  EXPECT_EQ(back[0], std::string(80, '7'));
  EXPECT_EQ(back[6].substr(12, 1), "7");  // scroll bars: black on white
}

TEST(ScreenDump, TheOpenMenu) {
  Harness h;
  // No key follows, so the run ends with the menu still open and the rows show it lying over the
  // form.
  h.backend.PushKeys("M-m");
  h.Show();
  std::vector<std::string> expected = kFormRows;
  expected[1] = "┌┌────────────┐────────────────────────┐";
  expected[2] = "││ Help    F1 │                        │";
  expected[3] = "││ About      │──────────────────┐     │";
  expected[4] = "│├────────────┤inside            │     │";
  expected[5] = "││ Print   F2 │          01234567│     │";
  expected[6] = "││ Quit       │                  │     │";
  expected[7] = "│└────────────┘                  │     │";
  EXPECT_EQ(h.Rows(), Screen(expected));

  const auto fore = h.backend.ForeColors();
  const auto back = h.backend.BackColors();
  EXPECT_EQ(back[0].substr(0, 8), "70000007");  // the open title in the selected colours
  EXPECT_EQ(fore[0].substr(1, 6), "7f7777");
  EXPECT_EQ(back[2].substr(1, 14), "70000000000007");  // Help highlighted
  // The access key is bright (f) on highlighted and plain items alike, but a disabled item is 8
  // throughout, its access key too.
  EXPECT_EQ(fore[2].substr(2, 5), "7f777");
  EXPECT_EQ(fore[3].substr(2, 5), "0f000");
  EXPECT_EQ(fore[5].substr(2, 12), "888888888888");  // disabled, shortcut included
  EXPECT_EQ(back[5].substr(2, 12), "777777777777");
  EXPECT_FALSE(h.backend.screen().cursor.has_value());
}

TEST(LabelDrawing, AlignmentClippingAndZeroBytes) {
  struct Case {
    Alignment alignment;
    std::string caption;
    std::string shown;
  };
  // The field has six cells. An odd spare cell goes to the right, so "abc" gets one blank before
  // it and two behind. A caption that is too long shows its beginning whatever the alignment. The
  // zero byte needs the explicit length 3, as a plain literal would end there; it is drawn as a
  // blank.
  const std::vector<Case> cases = {
      {Alignment::Left, "ab", "ab    "},        {Alignment::Center, "ab", "  ab  "},
      {Alignment::Right, "ab", "    ab"},       {Alignment::Center, "abc", " abc  "},
      {Alignment::Left, "abcdefgh", "abcdef"},  {Alignment::Center, "abcdefgh", "abcdef"},
      {Alignment::Right, "abcdefgh", "abcdef"}, {Alignment::Left, std::string("a\0b", 3), "a b   "},
      {Alignment::Left, "\xB0\x10", "░►    "},  {Alignment::Left, "", "      "},
  };
  const InterfaceColors colors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Label label("L", nullptr, Rect{0, 1, 1, 6}, c.alignment);
    label.SetCaption(c.caption);
    CellScreen screen;
    label.Draw(screen, DrawContext{colors, nullptr});
    // Presenting the cells through a backend turns their bytes into UTF-8 glyphs that can be
    // compared with the table.
    headless::HeadlessBackend backend;
    backend.Present(screen);
    EXPECT_EQ(backend.Row(1), Padded(" " + c.shown));
  }
}

}  // namespace
}  // namespace lumeno::tk
