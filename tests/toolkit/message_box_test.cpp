/*
 * Follows the message box from its computed layout to its behaviour as a modal dialog. Events are
 * queued on the headless backend first; the MessageBox call then works through them and returns 1
 * for OK, 2 for Cancel, or nothing when the queue runs dry. Queuing has to come before the call,
 * since an empty queue closes the box. In the last two tests a form's handler opens the box, so
 * the box takes its events from the queue that also feeds the form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counted_label.h"
#include "test_form.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/message_box.h"

namespace lumeno::tk {
namespace {

using test::Padded;

// Fills each line with a letter of its own, so a test can tell which lines survived: the 18th is
// "rrr". Lines are joined by a carriage return, with none after the last.
std::string Lines(int count, std::size_t length = 3) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '\r';
    text += std::string(length, static_cast<char>('a' + i % 26));
  }
  return text;
}

TEST(MessageBoxLayout, SizeAndPlace) {
  struct Case {
    std::string text;
    int buttons;
    Rect box;
    std::size_t lines;
  };
  // A box is row, column, height, width, centred on 25 by 80 cells. Its height is the line count
  // plus 7, and long text sets the width plus 4: two lines of 30 give 9 by 34 at column (80 - 34)
  // / 2 = 23. Short text keeps a minimum of 14, or 26 with two buttons. Empty text still counts as
  // one line.
  const std::vector<Case> cases = {
      {"Hello", 0, Rect{8, 33, 8, 14}, 1},
      {"Hello", 1, Rect{8, 27, 8, 26}, 1},
      {"", 0, Rect{8, 33, 8, 14}, 1},
      {Lines(2, 30), 1, Rect{8, 23, 9, 34}, 2},
      {Lines(18, 70), 0, Rect{0, 3, 25, 74}, 18},
      {Lines(20), 0, Rect{0, 33, 25, 14}, 18},  // lines past the 18th are dropped
      {std::string(100, 'x'), 0, Rect{8, 0, 8, 80}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 10));
    const MessageBoxLayout layout = LayOutMessageBox(c.text, c.buttons, "");
    EXPECT_EQ(layout.box, c.box);
    EXPECT_EQ(layout.lines.size(), c.lines);
  }
  EXPECT_EQ(LayOutMessageBox(Lines(20), 0, "").lines.back(), "rrr");
}

TEST(MessageBoxScreen, TitleLinesAndButtons) {
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  backend.PushKey(Key::Enter);
  // The carriage return splits the text, while byte 0x18 is drawn as its code page 437 glyph, the
  // up arrow.
  EXPECT_EQ(toolkit.MessageBox("Hello\rWorld \x18", 1, "Note"), 1);
  std::vector<std::string> expected(kScreenRows, Padded(""));
  const std::string margin(27, ' ');
  expected[8] = Padded(margin + "┌───────── Note ─────────┐");
  expected[9] = Padded(margin + "│                        │");
  expected[10] = Padded(margin + "│ Hello                  │");
  expected[11] = Padded(margin + "│ World ↑                │");
  expected[12] = expected[9];
  expected[13] = expected[9];
  expected[14] = Padded(margin + "│ [   OK   ]  [ Cancel ] │");
  expected[15] = expected[9];
  // Colour rows hold one digit per cell, so positions are screen columns: border and blank at
  // 27-28, the OK button at 29-38, then 14 cells in the box's own colour.
  expected[16] = Padded(margin + "└────────────────────────┘");
  EXPECT_EQ(backend.Rows(), expected);
  // OK stands out in the highlight colours; the box is black on white.
  EXPECT_EQ(backend.BackColors()[14].substr(27, 26),
            "77" + std::string(10, '0') + std::string(14, '7'));
  EXPECT_EQ(backend.ForeColors()[10].substr(29, 5), "00000");
}

TEST(MessageBoxInput, EnterEscAndClicksAnswer) {
  struct Case {
    const char* name;
    int buttons;
    std::vector<InputEvent> events;
    int answer;
  };
  // Two buttons: OK at row 13, cols 29-38; Cancel at cols 41-50. One button: OK cols 35-44.
  const auto press = [](int row, int col) {
    return InputEvent{MouseInput{MouseAction::Press, MouseButton::Left, row, col, {}}};
  };
  const auto release = [](int row, int col) {
    return InputEvent{MouseInput{MouseAction::Release, MouseButton::Left, row, col, {}}};
  };
  const InputEvent enter = KeyInput{Key::Enter, 0, {}};
  const InputEvent esc = KeyInput{Key::Esc, 0, {}};
  const InputEvent other = KeyInput{Key::Char, 'x', {}};
  // A click counts when press and release of the left button fall on the same button, at whatever
  // column of it. A press on Cancel released at column 52 answers nothing, so the Enter behind it
  // decides and gives 1.
  const std::vector<Case> cases = {
      {"Enter, one button", 0, {enter}, 1},
      {"Esc, one button", 0, {esc}, 1},
      {"Enter, two buttons", 1, {enter}, 1},
      {"Esc, two buttons", 1, {esc}, 2},
      {"other keys do nothing", 1, {other, KeyInput{Key::F1, 0, {}}, esc}, 2},
      {"click OK", 1, {press(13, 29), release(13, 38)}, 1},
      {"click Cancel", 1, {press(13, 41), release(13, 50)}, 2},
      {"click the one OK", 0, {press(13, 35), release(13, 44)}, 1},
      {"released off the button", 1, {press(13, 41), release(13, 52), enter}, 1},
      {"a click beside the buttons", 1, {press(13, 39), release(13, 39), esc}, 2},
      {"a release alone", 1, {release(13, 41), esc}, 2},
      {"the right button",
       1,
       {MouseInput{MouseAction::Press, MouseButton::Right, 13, 41, {}},
        MouseInput{MouseAction::Release, MouseButton::Right, 13, 41, {}}, enter},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::HeadlessBackend backend;
    Toolkit toolkit(backend);
    for (const InputEvent& event : c.events) backend.Push(event);
    EXPECT_EQ(toolkit.MessageBox("Hello", c.buttons), c.answer);
    // An empty queue is part of the proof. In the case of the lone release on Cancel, accepting it
    // would also answer 2, and only the unread Esc would give that away.
    EXPECT_EQ(backend.Pending(), 0u);
  }
}

TEST(MessageBoxInput, NoInputLeftClosesItUnanswered) {
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  backend.PushKeys("x");
  // Running out of input differs from Cancel: the result is empty, not 2.
  EXPECT_EQ(toolkit.MessageBox("Hello"), std::nullopt);
  // The end of the input ended that run only: a box opened later reads what comes then.
  backend.PushKeys("Enter");
  EXPECT_EQ(toolkit.MessageBox("Hello"), 1);
}

TEST(MessageBoxModal, TheFormGetsNothingWhileItIsOpenAndIsUnchangedAfter) {
  test::Harness h;
  h.form.Record(h.form.pages);
  int answer = 0;
  h.form.title.on.click = [&] { answer = h.toolkit.MessageBox("Sure?", 1).value_or(0); };
  // This first run has no events queued and only supplies the picture to compare with at the end.
  h.Show();
  const std::vector<std::string> before = h.Rows();

  h.backend.PushClick(2, 4);          // opens the box
  h.backend.PushKeys("Down Tab F1");  // all swallowed by the box
  h.backend.PushClick(6, 3);          // a list entry beside the box
  h.backend.PushKeys("Esc");
  h.Show();
  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(h.form.log.empty());
  // Had the events reached the form, Down would have moved this index to 1 and the click on row 6
  // would have selected entry 2; F1 is the Help shortcut and would have left a line in the log.
  EXPECT_EQ(h.form.pages.listIndex(), 0);
  EXPECT_EQ(h.form.form.focus(), &h.form.pages);
  EXPECT_EQ(h.Rows(), before);
}

TEST(MessageBoxModal, TheFormIsDrawnOnceForAllTheEventsTheBoxTakes) {
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  Form form("Counted");
  auto& label = form.Create<CountedLabel>("Label1", nullptr, Rect{2, 2, 1, 10}, Alignment::Left);
  auto& list = form.Create<ListBox>("List1", nullptr, Rect{4, 2, 6, 10});
  list.SetTabStop(true);
  list.on.keyDown = [&](int, int) { toolkit.MessageBox("Sure?", 1); };
  // The x reaches the list, whose keyDown handler opens the box; the box then takes the other five
  // keys, Enter closing it.
  backend.PushKeys("x Left Right q Down Enter");
  toolkit.Show(form);
  // Drawn for the form only: nothing it shows changed, the box's keys least of all.
  EXPECT_EQ(label.draws, 1);
  EXPECT_EQ(backend.presents(), 7);
}

}  // namespace
}  // namespace lumeno::tk
