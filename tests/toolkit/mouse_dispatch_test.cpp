// Mouse presses and releases: list selection and focus first, capture by the pressed
// control, clicks on labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"

namespace lumeno::tk {
namespace {

using Log = std::vector<std::string>;

struct MouseDispatch : testing::Test {
  MouseDispatch() {
    // The vector type is spelled out because the addresses have different types, from which a
    // plain brace list could not deduce one.
    for (Control* c : std::vector<Control*>{&f.pages, &f.chapters, &f.title, &f.back, &f.box,
                                            &f.inner, &f.wide}) {
      f.Record(*c);
    }
    // Queued here so that it comes before the clicks of the test, and a press on Pages visibly
    // changes the focus.
    h.backend.PushKeys("Tab");  // the focus starts on Chapters
  }
  test::Harness h;
  // Refers into h and so must be declared after it: members are initialised in order of
  // declaration.
  test::TestForm& f = h.form;
};

TEST_F(MouseDispatch, LeftPressSelectsAndFocusesBeforeMouseDown) {
  const Control* focusAtMouseDown = nullptr;
  // A copy of the recording handler, called from the new one so that the log stays complete.
  const auto record = f.pages.on.mouseDown;
  f.pages.on.mouseDown = [&](int button, int shift, float x, float y) {
    focusAtMouseDown = f.form.focus();
    record(button, shift, x, y);
  };
  h.backend.PushClick(6, 3);
  h.Show();
  // An entry holds button, shift mask, x and y in cells from the control's own corner. Pages
  // starts at row 3, column 1, so the click at row 6, column 3 gives x 2 and y 3, which is entry 2
  // below the border.
  EXPECT_EQ(f.log, (Log{"Pages.MouseDown 1 0 2 3 @2", "Pages.MouseUp 1 0 2 3 @2"}));
  EXPECT_EQ(focusAtMouseDown, &f.pages);
}

TEST_F(MouseDispatch, RightPressChangesNeitherSelectionNorFocus) {
  h.backend.PushClick(6, 3, MouseButton::Right);
  h.Show();
  EXPECT_EQ(f.log, (Log{"Pages.MouseDown 2 0 2 3 @0", "Pages.MouseUp 2 0 2 3 @0"}));
  EXPECT_EQ(f.form.focus(), &f.chapters);
}

TEST_F(MouseDispatch, PressOnTheBorderOrBelowTheItemsSelectsNothingButFocuses) {
  // The focus goes from Chapters to Pages and back, so the check at the end sees the second click
  // take it.
  h.backend.PushClick(3, 3);  // the top border of Pages
  h.backend.PushClick(7, 9);  // below the three entries of Chapters
  h.Show();
  EXPECT_EQ(f.pages.listIndex(), 0);
  EXPECT_EQ(f.chapters.listIndex(), -1);
  EXPECT_EQ(f.form.focus(), &f.chapters);
  EXPECT_EQ(f.log, (Log{"Pages.MouseDown 1 0 2 0 @0", "Pages.MouseUp 1 0 2 0 @0",
                        "Chapters.MouseDown 1 0 2 4 @-1", "Chapters.MouseUp 1 0 2 4 @-1"}));
}

TEST_F(MouseDispatch, ReleaseGoesToThePressedControlAndWithoutAPressNowhere) {
  h.backend.PushMouse(MouseAction::Release, MouseButton::Left, 5, 3);
  h.backend.PushMouse(MouseAction::Press, MouseButton::Left, 5, 3);
  // Pages still gets this one, with x and y counted from its own corner: 20 - 1 = 19 and 4 - 3 =
  // 1. That ends the capture, and the release after it reaches nobody.
  h.backend.PushMouse(MouseAction::Release, MouseButton::Left, 4, 20);  // over Inner
  h.backend.PushMouse(MouseAction::Release, MouseButton::Left, 4, 20);
  h.Show();
  EXPECT_EQ(f.log, (Log{"Pages.MouseDown 1 0 2 2 @1", "Pages.MouseUp 1 0 19 1 @1"}));
}

TEST_F(MouseDispatch, LabelsClickOnEitherButtonWhenReleasedOverThem) {
  h.backend.PushClick(2, 4);
  // Column 12 is the last of the label. A release at 13 still brings MouseUp to the pressed label,
  // but no Click.
  h.backend.PushClick(2, 12, MouseButton::Right);
  h.backend.PushMouse(MouseAction::Press, MouseButton::Left, 2, 4);
  h.backend.PushMouse(MouseAction::Release, MouseButton::Left, 2, 13);  // off the label
  h.Show();
  EXPECT_EQ(f.log, (Log{
                       "Title.MouseDown 1 0 3 0",
                       "Title.MouseUp 1 0 3 0",
                       "Title.Click",
                       "Title.MouseDown 2 0 11 0",
                       "Title.MouseUp 2 0 11 0",
                       "Title.Click",
                       "Title.MouseDown 1 0 3 0",
                       "Title.MouseUp 1 0 12 0",
                   }));
}

TEST_F(MouseDispatch, HiddenControlsGetNothingAndFramesSwallowClicks) {
  f.Record(f.secret);
  h.backend.PushClick(9, 8);   // hidden Secret: the frame below gets it
  // Column 33 is the last of Box, 19 cells from its left edge at 14.
  h.backend.PushClick(5, 33);  // Wide clipped by Box: Box gets it
  h.Show();
  // Hiding Box takes Inner with it, so the next click falls through to Back.
  f.box.SetVisible(false);
  h.backend.PushClick(4, 20);  // Inner inside the hidden Box
  h.Show();
  EXPECT_EQ(f.log,
            (Log{"Back.MouseDown 1 0 8 8", "Back.MouseUp 1 0 8 8", "Box.MouseDown 1 0 19 2",
                 "Box.MouseUp 1 0 19 2", "Back.MouseDown 1 0 20 3", "Back.MouseUp 1 0 20 3"}));
  EXPECT_EQ(f.form.focus(), &f.chapters);
}

}  // namespace
}  // namespace lumeno::tk
