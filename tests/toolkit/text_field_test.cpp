// The text field, the box that asks for a line with it, and the box that offers a list.
#include "toolkit/text_field.h"

#include <gtest/gtest.h>

#include "test_form.h"
#include "toolkit/choice_box.h"
#include "toolkit/input_box.h"
#include "toolkit/label.h"

namespace lumeno::tk {
namespace {

using test::Padded;

KeyInput Typed(char ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, static_cast<std::uint8_t>(ch), mods};
}
KeyInput Pressed(Key key) {
  return KeyInput{key, 0, {}};
}

TEST(TextField, EditsAtTheCursor) {
  struct Case {
    const char* name;
    std::string start;  // the field's text before, the cursor behind it
    std::vector<KeyInput> keys;
    std::string text;
    int cursor;
  };
  // SetText leaves the cursor behind the text, which is where each case starts. For "typing
  // inserts" that is 2 in "ac"; Left makes it 1, and 'b' goes in there, giving "abc" with the
  // cursor at 2. Bytes from 0x80 up count as one character each, while 0x1b, 0x7f and letters with
  // Ctrl or Alt are dropped.
  const std::vector<Case> cases = {
      {"typing appends", "", {Typed('a'), Typed('b')}, "ab", 2},
      {"typing inserts", "ac", {Pressed(Key::Left), Typed('b')}, "abc", 2},
      {"Backspace", "abc", {Pressed(Key::Backspace)}, "ab", 2},
      {"Backspace at the start", "abc", {Pressed(Key::Home), Pressed(Key::Backspace)}, "abc", 0},
      {"Delete", "abc", {Pressed(Key::Home), Pressed(Key::Delete)}, "bc", 0},
      {"Delete at the end", "abc", {Pressed(Key::Delete)}, "abc", 3},
      {"Left stops at the start",
       "ab",
       {Pressed(Key::Left), Pressed(Key::Left), Pressed(Key::Left)},
       "ab",
       0},
      {"Right stops at the end",
       "ab",
       {Pressed(Key::Home), Pressed(Key::Right), Pressed(Key::Right), Pressed(Key::Right)},
       "ab",
       2},
      {"End", "ab", {Pressed(Key::Home), Pressed(Key::End)}, "ab", 2},
      {"the code page's upper half", "", {Typed('\x82'), Typed('\xC4')}, "\x82\xC4", 2},
      {"full: nothing more goes in", "abcde", {Pressed(Key::Home), Typed('x')}, "abcde", 0},
      {"no control characters, no Ctrl or Alt",
       "",
       {Typed('\x1b'), Typed('\x7f'), Typed('a', {.ctrl = true}), Typed('b', {.alt = true})},
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument limits the text to 5 characters and is independent of the 10 columns the
    // field takes on screen.
    TextField field("f", nullptr, Rect{0, 0, 1, 10}, 5);
    field.SetText(c.start);
    for (const KeyInput& key : c.keys) field.HandleKey(key);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.cursor(), c.cursor);
  }
  TextField field("f", nullptr, Rect{0, 0, 1, 10}, 5);
  field.SetText("far too long");
  EXPECT_EQ(field.text(), "far t");
  // Left to whoever holds the field.
  for (const Key key : {Key::Enter, Key::Esc, Key::Tab, Key::Up, Key::F7}) {
    // The result says whether the key belongs to the field, not whether the text changed. The box
    // around it needs the false to act on Enter or Esc itself.
    EXPECT_FALSE(field.HandleKey(Pressed(key)));
  }
  EXPECT_FALSE(field.HandleKey(Typed('a', {.ctrl = true})));
  EXPECT_TRUE(field.HandleKey(Typed('a')));  // taken even when full
}

// Characters without a glyph of code page 437, as terminals and consoles deliver them.
TEST(TextField, TakesACharacterWithoutAGlyphAsItsPlainFormOrSaysWhy) {
  // Such a key arrives with byte code 0 and the character itself in the fourth member.
  const auto unmapped = [](char32_t ch, Modifiers mods = {}) {
    return KeyInput{Key::Char, 0, mods, ch};
  };
  struct Case {
    const char* name;
    std::vector<KeyInput> keys;
    std::string text;
    std::string note;
  };
  // One key may insert several characters, as 'Ж' becomes "Zh". The spelling goes in whole or not
  // at all: "ab" leaves room for three, which is too few for 'щ', so the text stays as it was and
  // no note appears.
  const std::vector<Case> cases = {
      {"a letter spelt in others", {unmapped(U'Ж')}, "Zh", "The book spells that character \"Zh\""},
      {"inserted at the cursor",
       {Typed('a'), Pressed(Key::Left), unmapped(U'ł')},
       "la",
       "The book spells that character \"l\""},
      {"none known", {Typed('a'), unmapped(U'中')}, "a", "No book can hold that character"},
      {"the note goes with the next key", {unmapped(U'中'), Typed('b')}, "b", ""},
      {"too long for the room left", {Typed('a'), Typed('b'), unmapped(U'щ')}, "ab", ""},
      {"not with Alt", {unmapped(U'Ж', {.alt = true})}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextField field("f", nullptr, Rect{0, 0, 1, 10}, 5);
    field.SetText("");
    for (const KeyInput& key : c.keys) field.HandleKey(key);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.note(), c.note);
  }
  // The box shows the note on the row below the field.
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  backend.Push(unmapped(U'Ж'));
  // The queue ends after the one key, so the box closes unanswered, and its last picture still has
  // the spelling and the note.
  EXPECT_EQ(toolkit.InputBox("Find in the whole book:", "", 40, "Find"), std::nullopt);
  EXPECT_NE(backend.Row(12).find("│ The book spells that character \"Zh\""), std::string::npos)
      << backend.Row(12);
  EXPECT_NE(backend.Row(11).find("│ Zh "), std::string::npos) << backend.Row(11);
}

TEST(TextField, ShowsThePartAroundTheCursorAndPutsTheCursorByClick) {
  // Row 3, columns 10-15 on screen.
  TextField field("f", nullptr, Rect{2, 10, 1, 6}, 20);
  field.SetBackColor(0);
  field.SetForeColor(15);
  // Ten characters do not fit in six columns. The cursor, at 10, needs a cell of its own behind
  // the text, so the view starts at character 5: "fghij" and a blank, with the cursor at column 10
  // + 5 = 15.
  field.SetText("abcdefghij");
  const InterfaceColors colors;
  CellScreen screen;
  field.Draw(screen, DrawContext{colors, &field});
  // Holds the screen by reference, so it also reads what is drawn after the screen is replaced
  // below.
  const auto row = [&screen] {
    std::string text;
    for (int col = 10; col < 16; ++col) text += static_cast<char>(screen.At(3, col).ch);
    return text;
  };
  EXPECT_EQ(row(), "fghij ");  // the cursor behind the last character
  EXPECT_EQ(screen.cursor, (std::pair{3, 15}));
  EXPECT_EQ(screen.At(3, 10), (Cell{'f', 15, 0}));

  field.HandleKey(Pressed(Key::Home));
  // Starting from a blank screen ensures that the cursor of the first drawing cannot linger and
  // hide a wrong result.
  screen = CellScreen{};
  field.Draw(screen, DrawContext{colors, nullptr});
  EXPECT_EQ(row(), "abcdef");
  EXPECT_EQ(screen.cursor, std::nullopt);  // not focused

  // Column 12 is two cells into the field and the view starts at character 0 after Home, so the
  // cursor goes to 2. In the later click, column 15 would mean 5, but the text "ab" ends at 2.
  EXPECT_TRUE(field.HandlePress(MouseInput{MouseAction::Press, MouseButton::Left, 3, 12, {}}));
  EXPECT_EQ(field.cursor(), 2);
  field.SetText("ab");
  field.HandlePress(MouseInput{MouseAction::Press, MouseButton::Left, 3, 15, {}});
  EXPECT_EQ(field.cursor(), 2);  // behind the text at most
}

TEST(InputBox, ScreenAndAnswers) {
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  // The field starts as "x" with the cursor behind it. Typing gives "xcat", Left puts the cursor
  // before the t, and BSpace takes out the a, leaving "xct" with the cursor at 2. That is screen
  // column 29 + 2 = 31, checked below.
  backend.PushKeys("c a t Left BSpace Enter");
  EXPECT_EQ(toolkit.InputBox("Find:", "x", 10, "Find"), "xct");
  // The box as it stood when Enter came.
  std::vector<std::string> expected(kScreenRows, Padded(""));
  const std::string margin(27, ' ');
  expected[8] = Padded(margin + "┌───────── Find ─────────┐");
  expected[9] = Padded(margin + "│                        │");
  expected[10] = Padded(margin + "│ Find:                  │");
  expected[11] = Padded(margin + "│ xct                    │");
  expected[12] = expected[9];
  expected[13] = Padded(margin + "│ [   OK   ]  [ Cancel ] │");
  expected[14] = expected[9];
  expected[15] = Padded(margin + "└────────────────────────┘");
  EXPECT_EQ(backend.Rows(), expected);
  // The field is one cell wider than its limit of 10, which leaves room for the cursor behind a
  // full text.
  EXPECT_EQ(backend.BackColors()[11].substr(29, 12), "000000000007");  // the field, 11 wide
  EXPECT_EQ(backend.screen().cursor, (std::pair{11, 31}));

  const auto press = [](int row, int col) {
    return InputEvent{MouseInput{MouseAction::Press, MouseButton::Left, row, col, {}}};
  };
  const auto release = [](int row, int col) {
    return InputEvent{MouseInput{MouseAction::Release, MouseButton::Left, row, col, {}}};
  };
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    std::optional<std::string> answer;
  };
  // Every case starts from "ab" with the cursor at the end, so 'q' gives "abq"; after a click on
  // the field's first cell, column 29, it gives "qab". Esc, Cancel and the end of input return
  // nothing instead of the text typed so far.
  const std::vector<Case> cases = {
      {"Esc", {Typed('q'), Pressed(Key::Esc)}, std::nullopt},
      {"OK", {Typed('q'), press(13, 29), release(13, 38)}, "abq"},
      {"Cancel", {press(13, 41), release(13, 50)}, std::nullopt},
      {"a click in the field moves the cursor",
       {press(11, 29), release(11, 29), Typed('q'), Pressed(Key::Enter)},
       "qab"},
      {"input ends", {Typed('q')}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const InputEvent& event : c.events) backend.Push(event);
    EXPECT_EQ(toolkit.InputBox("Find:", "ab", 10, "Find"), c.answer);
    // The cases share one backend, so an event left over here would run into the next box.
    EXPECT_EQ(backend.Pending(), 0u);
  }
}

TEST(ChoiceBox, KeysAndClicksChoose) {
  std::vector<std::string> items;
  for (int i = 1; i <= 20; ++i) items.push_back("entry " + std::to_string(i));
  // 14 entries in view: the list takes rows 4-19, its entries rows 5-18.
  const ChoiceBoxLayout layout = LayOutChoiceBox(items, "Pick");
  // Both rectangles are in screen rows. The list's 16 rows start at 3, with a border at each end,
  // so its entries show on rows 4 to 17 and a click on row 6 means entry 6 - 4 = 2.
  EXPECT_EQ(layout.box, (Rect{1, 27, 22, 26}));
  EXPECT_EQ(layout.list, (Rect{3, 29, 16, 12}));

  const auto mouse = [](MouseAction action, int row, int col) {
    return InputEvent{MouseInput{action, MouseButton::Left, row, col, {}}};
  };
  const auto wheel = [](WheelTurn turn, int row, int col) {
    return InputEvent{WheelInput{turn, row, col, {}}};
  };
  const auto press = MouseAction::Press;
  const auto release = MouseAction::Release;
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    std::optional<int> answer;
  };
  // A press and release on the same entry chooses it at once. Released on row 8 instead, the
  // selection moves to entry 4 but the box stays open until Enter. PgDn moves by the 14 entries in
  // view. Two notches down bring the top to 6 and push the selection along to it; after End, one
  // notch up shows entries 3-16, so 19 is pulled back to 16.
  const std::vector<Case> cases = {
      {"Enter takes the first", {Pressed(Key::Enter)}, 0},
      {"Down Down Enter", {Pressed(Key::Down), Pressed(Key::Down), Pressed(Key::Enter)}, 2},
      {"End", {Pressed(Key::End), Pressed(Key::Enter)}, 19},
      {"PgDn", {Pressed(Key::PgDn), Pressed(Key::Enter)}, 14},
      {"Esc", {Pressed(Key::Down), Pressed(Key::Esc)}, std::nullopt},
      {"a click on an entry", {mouse(press, 6, 31), mouse(release, 6, 31)}, 2},
      {"released on another entry",
       {mouse(press, 6, 31), mouse(release, 8, 31), Pressed(Key::Enter)},
       4},
      {"OK", {Pressed(Key::Down), mouse(press, 20, 29), mouse(release, 20, 29)}, 1},
      {"Cancel", {mouse(press, 20, 41), mouse(release, 20, 41)}, std::nullopt},
      {"input ends", {Pressed(Key::Down)}, std::nullopt},
      // The wheel scrolls the list under it, three entries a notch, and nothing elsewhere.
      {"the wheel over the list",
       {wheel(WheelTurn::Down, 10, 31), wheel(WheelTurn::Down, 10, 35), Pressed(Key::Enter)},
       6},
      {"the wheel back up",
       {Pressed(Key::End), wheel(WheelTurn::Up, 10, 31), Pressed(Key::Enter)},
       16},
      {"the wheel beside the list", {wheel(WheelTurn::Down, 10, 45), Pressed(Key::Enter)}, 0},
  };
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  // The order matters at the end: the rows checked after the loop are those of the last case,
  // which leaves the list unscrolled with entry 0 selected. The case whose input ends comes
  // earlier, so the ones behind it also show that later boxes still work.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const InputEvent& event : c.events) backend.Push(event);
    EXPECT_EQ(toolkit.ChoiceBox(items, "Pick"), c.answer);
    EXPECT_EQ(backend.Pending(), 0u);
  }
  // What the box looked like last: the title, the first entries, the more-below mark, and
  // the list's double border, as the list with the focus has it.
  const std::vector<std::string> rows = backend.Rows();
  EXPECT_NE(rows[1].find("─ Pick ─"), std::string::npos) << rows[1];
  EXPECT_NE(rows[4].find("║ entry 1  ║"), std::string::npos) << rows[4];
  // The mark for more entries below takes the place of the right border on the last visible row.
  EXPECT_NE(rows[17].find("║ entry 14 ↓"), std::string::npos) << rows[17];
}

TEST(LabelMarks, ShowInReverseVideo) {
  Label label("l", nullptr, Rect{0, 2, 1, 12}, Alignment::Left);
  label.SetForeColor(0);
  label.SetBackColor(7);
  label.SetCaption("find me here");
  // A mark is a start and a length. The caption has 12 characters, so the second mark covers just
  // the last two, 10 and 11.
  label.SetMarks({{0, 4}, {10, 5}});  // the second runs past the caption's end
  CellScreen screen;
  label.Draw(screen, DrawContext{InterfaceColors{}, nullptr});
  std::string backs;
  for (int col = 2; col < 14; ++col) backs += static_cast<char>('0' + screen.At(1, col).back);
  // One digit per caption character, from column 2: "find" reversed on 0, six characters on the
  // normal 7, then the final "re" reversed.
  EXPECT_EQ(backs, "000077777700");
  EXPECT_EQ(screen.At(1, 2), (Cell{'f', 7, 0}));
}

}  // namespace
}  // namespace lumeno::tk
