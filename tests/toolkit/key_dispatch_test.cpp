// The order in which a key reaches the handlers and the list's own handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"

namespace lumeno::tk {
namespace {

using Log = std::vector<std::string>;

// Both lists write to the form's log. A key entry holds the code, the shift mask, then @ and the
// list's selection while the handler ran; KeyPress has the ASCII value and no mask. Pages starts
// with the focus and entry 0, Chapters with no selection (-1).
struct KeyDispatch : testing::Test {
  KeyDispatch() {
    h.form.Record(h.form.pages);
    h.form.Record(h.form.chapters);
  }
  test::Harness h;
};

TEST_F(KeyDispatch, KeyDownThenKeyPressThenTheListThenKeyUp) {
  h.backend.PushKeys("Down % Enter Esc a 0");
  h.Show();
  // Down logs @0 in KeyDown and @1 in KeyUp, so the list moves between the two. Its ASCII value is
  // 0, hence no KeyPress; Enter and Esc have 13 and 27 and raise one.
  EXPECT_EQ(h.form.log, (Log{
                            "Pages.KeyDown 40 0 @0",
                            "Pages.KeyUp 40 0 @1",
                            // "%" is KeyCode 37 like Left, but a character: no match, no move
                            "Pages.KeyDown 37 0 @1",
                            "Pages.KeyPress 37 @1",
                            "Pages.KeyUp 37 0 @1",
                            "Pages.KeyDown 13 0 @1",
                            "Pages.KeyPress 13 @1",
                            "Pages.KeyUp 13 0 @1",
                            "Pages.KeyDown 27 0 @1",
                            "Pages.KeyPress 27 @1",
                            "Pages.KeyUp 27 0 @1",
                            "Pages.KeyDown 97 0 @1",
                            "Pages.KeyPress 97 @1",
                            "Pages.KeyUp 97 0 @1",
                            // every entry begins with "0": the search moves to the next one
                            "Pages.KeyDown 48 0 @1",
                            "Pages.KeyPress 48 @1",
                            "Pages.KeyUp 48 0 @2",
                        }));
}

TEST_F(KeyDispatch, TheListThatGotTheKeyMovesAndKeyUpGoesToTheNewFocus) {
  // Takes the place of the recording handler. The focus moves to Chapters in the middle of the
  // key, yet Pages still goes from 0 to 1; KeyUp looks up the focus afresh.
  h.form.pages.on.keyDown = [this](int code, int) {
    h.form.log.push_back("Pages.KeyDown " + std::to_string(code));
    h.form.form.SetFocus(h.form.chapters);
  };
  h.backend.PushKeys("Down");
  h.Show();
  EXPECT_EQ(h.form.log, (Log{"Pages.KeyDown 40", "Chapters.KeyUp 40 0 @-1"}));
  EXPECT_EQ(h.form.pages.listIndex(), 1);
  EXPECT_EQ(h.form.chapters.listIndex(), -1);
  EXPECT_EQ(h.form.form.focus(), &h.form.chapters);
}

TEST_F(KeyDispatch, TabAndShiftTabOnlyMoveTheFocus) {
  struct Step {
    const char* key;
    const ListBox* focus;
  };
  const Step steps[] = {{"Tab", &h.form.chapters},
                        {"Tab", &h.form.pages},
                        {"BTab", &h.form.chapters},
                        {"BTab", &h.form.pages}};
  // The form keeps its focus between runs of Show, so the steps build on each other. With two
  // lists, either direction is back at Pages after two steps.
  for (const Step& step : steps) {
    h.backend.PushKeys(step.key);
    h.Show();
    EXPECT_EQ(h.form.form.focus(), step.focus) << step.key;
  }
  EXPECT_TRUE(h.form.log.empty());
  EXPECT_EQ(h.form.pages.listIndex(), 0);
}

TEST_F(KeyDispatch, TabWithCtrlOrAltIsAnOrdinaryKey) {
  h.backend.PushKeys("C-Tab M-Tab");
  // Shift 1 and Ctrl 2 log as 3. Ctrl is what makes this an ordinary key, since a plain BTab also
  // carries Shift and moves the focus.
  h.backend.PushKey(Key::BackTab, {true, true, false});
  h.Show();
  EXPECT_EQ(h.form.log, (Log{
                            "Pages.KeyDown 9 2 @0",
                            "Pages.KeyUp 9 2 @0",
                            "Pages.KeyDown 9 4 @0",
                            "Pages.KeyUp 9 4 @0",
                            "Pages.KeyDown 9 3 @0",
                            "Pages.KeyUp 9 3 @0",
                        }));
  EXPECT_EQ(h.form.form.focus(), &h.form.pages);
}

TEST_F(KeyDispatch, AltOrCtrlCharactersRaiseNoKeyPressAndDoNotSearch) {
  // A plain 0 would have moved the selection to the next entry; here it stays at 0.
  h.backend.PushKeys("C-0 M-q");
  h.Show();
  EXPECT_EQ(h.form.log, (Log{
                            "Pages.KeyDown 48 2 @0",
                            "Pages.KeyUp 48 2 @0",
                            "Pages.KeyDown 113 4 @0",
                            "Pages.KeyUp 113 4 @0",
                        }));
}

TEST_F(KeyDispatch, ListKeysReachTheFocusedListOnly) {
  // The first End puts Chapters on its last entry, 2, so Down changes nothing there. In Pages, End
  // selects 5, and four visible rows put the top at 5 - 3 = 2.
  h.backend.PushKeys("Tab End Down Tab End");
  h.Show();
  EXPECT_EQ(h.form.chapters.listIndex(), 2);
  EXPECT_EQ(h.form.pages.listIndex(), 5);
  EXPECT_EQ(h.form.pages.topIndex(), 2);
}

TEST_F(KeyDispatch, LoadRunsBeforeAnythingIsDrawnAndMaySetTheFocus) {
  // Starts at -1 so that a load that never ran cannot pass for one that saw no presents.
  int presentsInLoad = -1;
  h.form.form.load = [&] {
    presentsInLoad = h.backend.presents();
    h.form.form.SetFocus(h.form.chapters);
  };
  h.Show();
  EXPECT_EQ(presentsInLoad, 0);
  EXPECT_EQ(h.form.form.focus(), &h.form.chapters);
  EXPECT_EQ(h.backend.presents(), 1);
}

TEST_F(KeyDispatch, EveryEventIsDrawnBeforeTheNextWait) {
  h.form.pages.on.keyDown = [this](int, int) { h.form.title.SetCaption("Changed"); };
  h.backend.PushKeys("x");
  h.Show();
  EXPECT_EQ(h.backend.presents(), 2);
  // substr counts bytes: the border glyph takes three in UTF-8, the twelve characters after it one
  // each.
  EXPECT_EQ(h.Rows()[2].substr(0, 15), "│  Changed   ");
}

}  // namespace
}  // namespace lumeno::tk
