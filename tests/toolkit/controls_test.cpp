// Properties and geometry of single controls, the form's focus rules and the interface colours.
#include <gtest/gtest.h>

#include "common/fault_code.h"
#include "core/fault.h"
#include "test_form.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {
namespace {

using test::TestForm;

using lumeno::testing::FaultCode;

// A Rect is row, column, height, width. Inner sits at the first cell of the box's interior. Wide
// covers columns 25 to 36, but the interior starts at 15 and is 18 wide, so it ends at 32:
// ScreenRect keeps the full width of 12, ClipRect only 33 - 25 = 8.
TEST(Geometry, ChildrenCountFromTheirContainersInterior) {
  TestForm t;
  EXPECT_EQ(t.back.ScreenRect(), (Rect{1, 0, 10, 40}));
  EXPECT_EQ(t.box.Interior(), (Rect{4, 15, 4, 18}));
  EXPECT_EQ(t.inner.ScreenRect(), (Rect{4, 15, 1, 18}));
  EXPECT_EQ(t.wide.ScreenRect(), (Rect{5, 25, 1, 12}));
  EXPECT_EQ(t.wide.ClipRect(), (Rect{5, 25, 1, 8}));
}

TEST(Form, ControlAtFindsTheTopmostShownControl) {
  TestForm t;
  EXPECT_EQ(t.form.ControlAt(0, 5), nullptr);  // the menu bar
  EXPECT_EQ(t.form.ControlAt(4, 20), &t.inner);
  EXPECT_EQ(t.form.ControlAt(5, 31), &t.wide);
  EXPECT_EQ(t.form.ControlAt(5, 33), &t.box);  // Wide is clipped by its frame
  EXPECT_EQ(t.form.ControlAt(9, 8), &t.back);  // Secret is hidden
  EXPECT_EQ(t.form.ControlAt(3, 1), &t.pages);
  EXPECT_EQ(t.form.ControlAt(15, 5), nullptr);
  // Hiding the box takes its children along: Inner counts as not shown though it was never hidden
  // itself, and the point falls through to the control behind.
  t.box.SetVisible(false);
  EXPECT_FALSE(t.inner.Shown());
  EXPECT_EQ(t.form.ControlAt(4, 20), &t.back);
}

TEST(Form, TabStopsFollowTabIndexAmongShownStops) {
  TestForm t;
  EXPECT_EQ(t.form.NextTabStop(false), &t.pages);  // no focus yet: the first
  t.form.SetFocus(t.pages);
  EXPECT_EQ(t.form.NextTabStop(false), &t.chapters);
  // true asks for the stop before. With only two stops, both directions lead to the same one.
  EXPECT_EQ(t.form.NextTabStop(true), &t.chapters);
  t.form.SetFocus(t.chapters);
  EXPECT_EQ(t.form.NextTabStop(false), &t.pages);

  // Pages is now the last stop, so going forward from it wraps round to Chapters.
  t.pages.SetTabIndex(5);  // now after Chapters
  t.form.SetFocus(t.pages);
  EXPECT_EQ(t.form.NextTabStop(false), &t.chapters);
  // Pages still has the focus when it is hidden; the search must work from a stop that is no
  // longer shown.
  t.pages.SetVisible(false);
  EXPECT_EQ(t.form.NextTabStop(false), &t.chapters);
  t.form.SetFocus(t.chapters);
  EXPECT_EQ(t.form.NextTabStop(false), &t.chapters);  // the only shown stop
}

// FaultCode gives the code of the fault that the call raises, or 0 where it raises none. Colours
// run from 0 to 15, so 16 and -1 are the nearest values to fault.
TEST(Form, FaultsForHiddenFocusUnknownNamesAndBadColours) {
  TestForm t;
  EXPECT_EQ(FaultCode([&] { t.form.SetFocus(t.secret); }), 5);
  EXPECT_EQ(FaultCode([&] { t.form.SetFocus(t.inner); }), 0);
  t.box.SetVisible(false);
  EXPECT_EQ(FaultCode([&] { t.form.SetFocus(t.inner); }), 5);
  EXPECT_EQ(FaultCode([&] { t.form.Find("Nothing"); }), 5);
  EXPECT_EQ(&t.form.Find("Pages"), &t.pages);
  EXPECT_EQ(FaultCode([&] { t.title.SetBackColor(16); }), 5);
  EXPECT_EQ(FaultCode([&] { t.title.SetForeColor(-1); }), 5);
  EXPECT_EQ(FaultCode([&] { t.title.SetForeColor(15); }), 0);
}

// The expected rows fit value * (height - 3) / max, rounded. Height 18 with value 5 of 10 gives
// 7.5, so row 8; value 1 of 12 gives 1.25, so row 1. A max of 0 must give row 0 rather than a
// division by zero, and at height 3 only row 0 is left.
TEST(ScrollBar, ThumbRowScalesValueOntoTheTrack) {
  struct Case {
    int height, max, value, row;
  };
  const Case cases[] = {
      {18, 32767, 0, 0}, {18, 12, 12, 15}, {18, 12, 1, 1}, {18, 10, 5, 8},
      {18, 0, 0, 0},     {6, 3, 2, 2},     {6, 3, 1, 1},   {3, 9, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " " << c.max << " " << c.value);
    VScrollBar bar("Bar", nullptr, Rect{0, 0, c.height, 1});
    bar.SetMax(c.max);
    bar.SetValue(c.value);
    EXPECT_EQ(bar.ThumbRow(), c.row);
  }
}

// A new bar reaches up to 32767, which is where 40000 stops. Lowering the maximum pulls the value
// down with it, and neither can go below 0.
TEST(ScrollBar, ValueAndMaxAreKeptInRange) {
  VScrollBar bar("Bar", nullptr, Rect{0, 0, 18, 1});
  bar.SetValue(40000);
  EXPECT_EQ(bar.value(), 32767);
  bar.SetMax(12);
  EXPECT_EQ(bar.value(), 12);
  bar.SetValue(-3);
  EXPECT_EQ(bar.value(), 0);
  bar.SetMax(-5);
  EXPECT_EQ(bar.max(), 0);
}

TEST(InterfaceColors, IndicesSetTheirEntriesAndOthersFault) {
  InterfaceColors colors;
  EXPECT_EQ(colors, (InterfaceColors{15, 7, 0, 0, 7, true, 8}));
  using enum InterfaceColor;
  SetInterfaceColor(colors, AccessKeyFore, 14);
  SetInterfaceColor(colors, MenuBack, 1);
  SetInterfaceColor(colors, MenuFore, 2);
  SetInterfaceColor(colors, MenuSelectedBack, 4);
  SetInterfaceColor(colors, MenuSelectedFore, 13);
  SetInterfaceColor(colors, ThreeD, 0);
  // The last entry keeps its 8, since none of the calls above names it.
  EXPECT_EQ(colors, (InterfaceColors{14, 1, 2, 4, 13, false, 8}));
  // ThreeD is a switch, not a colour: -1 turns it on, though as a colour it would fault.
  SetInterfaceColor(colors, ThreeD, -1);
  EXPECT_TRUE(colors.threeD);
  // The first two pairs carry an ordinary value, so the fault is due to the index; in the other
  // three the value lies outside 0 to 15.
  for (const auto& [index, value] : {std::pair{1, 0}, {13, 0}, {0, 16}, {9, -1}, {12, 99}}) {
    const auto entry = static_cast<InterfaceColor>(index);
    EXPECT_EQ(FaultCode([&] { SetInterfaceColor(colors, entry, value); }), 5)
        << index << " " << value;
  }
}

}  // namespace
}  // namespace lumeno::tk
