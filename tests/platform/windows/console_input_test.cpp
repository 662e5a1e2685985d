/*
 * Feeds hand-built Windows console records to ConsoleInputDecoder and compares the events it
 * returns with those expected. KeyRecord and MouseRecord fill in the Win32 structures, which the
 * tests pass to Key, or to Mouse along with the window's top row and left column in the screen
 * buffer. What a record means can depend on the ones before it: which keys came while Alt was
 * down, which mouse buttons were held. So table rows each get a fresh decoder, while the mouse
 * tests send their records through one decoder, in an order that matters.
 */
#include "platform/windows/console_input.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

// The defaults describe a plain key pressed once. Fields not set here, such as the scan code, stay
// zero, so no expectation may depend on them.
KEY_EVENT_RECORD KeyRecord(WORD vk, wchar_t ch, DWORD state = 0, bool down = true,
                           WORD repeat = 1) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down;
  key.wRepeatCount = repeat;
  key.wVirtualKeyCode = vk;
  key.uChar.UnicodeChar = ch;
  key.dwControlKeyState = state;
  return key;
}

// Shift is expected as a modifier only where nothing else shows it: Shift+Down keeps it, but 'M'
// is already a capital and Shift+Tab is already BackTab. Control codes turn back into letters, 1
// into Ctrl and 'a', except 8 and 13, which are Backspace and Enter. A Char holds the CP437 code,
// 0x82 for U+00E9; a character without one has 0 there and its code point in the last field.
TEST(ConsoleInputTest, KeysComeOutAsATerminalsBytesGiveThem) {
  const struct {
    const char* what;
    KEY_EVENT_RECORD record;
    // Empty means that the record must give no event at all.
    std::optional<KeyInput> event;
  } table[] = {
      {"Down", KeyRecord(VK_DOWN, 0), KeyInput{Key::Down, 0, {}}},
      {"Shift+Down", KeyRecord(VK_DOWN, 0, SHIFT_PRESSED), KeyInput{Key::Down, 0, {.shift = true}}},
      {"Ctrl+PgDn", KeyRecord(VK_NEXT, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY),
       KeyInput{Key::PgDn, 0, {.ctrl = true}}},
      {"F1", KeyRecord(VK_F1, 0), KeyInput{Key::F1, 0, {}}},
      {"F12", KeyRecord(VK_F12, 0), KeyInput{Key::F12, 0, {}}},
      {"Home on the keypad", KeyRecord(VK_HOME, 0), KeyInput{Key::Home, 0, {}}},
      {"Insert", KeyRecord(VK_INSERT, 0, ENHANCED_KEY), KeyInput{Key::Insert, 0, {}}},
      {"Alt+M", KeyRecord('M', L'm', LEFT_ALT_PRESSED), KeyInput{Key::Char, 'm', {.alt = true}}},
      {"Alt+Shift+M", KeyRecord('M', L'M', LEFT_ALT_PRESSED | SHIFT_PRESSED),
       KeyInput{Key::Char, 'M', {.alt = true}}},
      {"Tab", KeyRecord(VK_TAB, L'\t'), KeyInput{Key::Tab, 0, {}}},
      {"Shift+Tab", KeyRecord(VK_TAB, L'\t', SHIFT_PRESSED), KeyInput{Key::BackTab, 0, {}}},
      {"Enter", KeyRecord(VK_RETURN, L'\r'), KeyInput{Key::Enter, 0, {}}},
      {"Enter on the keypad", KeyRecord(VK_RETURN, L'\r', ENHANCED_KEY),
       KeyInput{Key::Enter, 0, {}}},
      {"Esc", KeyRecord(VK_ESCAPE, 27), KeyInput{Key::Esc, 0, {}}},
      {"Backspace", KeyRecord(VK_BACK, 8), KeyInput{Key::Backspace, 0, {}}},
      {"Ctrl+A", KeyRecord('A', 1, LEFT_CTRL_PRESSED), KeyInput{Key::Char, 'a', {.ctrl = true}}},
      {"Ctrl+H is Backspace", KeyRecord('H', 8, LEFT_CTRL_PRESSED),
       KeyInput{Key::Backspace, 0, {}}},
      {"Ctrl+M is Enter", KeyRecord('M', 13, LEFT_CTRL_PRESSED), KeyInput{Key::Enter, 0, {}}},
      {"Ctrl+Space", KeyRecord(VK_SPACE, L' ', LEFT_CTRL_PRESSED),
       KeyInput{Key::Char, ' ', {.ctrl = true}}},
      {"Ctrl+\\", KeyRecord(VK_OEM_5, 28, LEFT_CTRL_PRESSED),
       KeyInput{Key::Char, '\\', {.ctrl = true}}},
      {"a plain letter", KeyRecord('Q', L'q'), KeyInput{Key::Char, 'q', {}}},
      {"Shift gives the capital, not Shift", KeyRecord('Q', L'Q', SHIFT_PRESSED),
       KeyInput{Key::Char, 'Q', {}}},
      {"minus on the keypad", KeyRecord(VK_SUBTRACT, L'-'), KeyInput{Key::Char, '-', {}}},
      {"a letter with a CP437 glyph", KeyRecord('E', L'\u00e9'), KeyInput{Key::Char, 0x82, {}}},
      {"AltGr types a plain character", KeyRecord('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
       KeyInput{Key::Char, '@', {}}},
      {"no CP437 glyph: the character, unmapped", KeyRecord('E', L'\u20ac'),
       KeyInput{Key::Char, 0, {}, U'\u20ac'}},
      {"half of a surrogate pair", KeyRecord(0, 0xD83D), std::nullopt},
      {"Shift alone", KeyRecord(VK_SHIFT, 0, SHIFT_PRESSED), std::nullopt},
      {"Alt alone", KeyRecord(VK_MENU, 0, LEFT_ALT_PRESSED), std::nullopt},
      {"a key going up", KeyRecord(VK_DOWN, 0, 0, false), std::nullopt},
      {"Alt going up after Alt+0233 on the keypad", KeyRecord(VK_MENU, L'\u00e9', 0, false),
       KeyInput{Key::Char, 0x82, {}}},
  };
  for (const auto& c : table) {
    // A new decoder for each row keeps an Alt press in one row from changing the next. It also
    // means that the last row's Alt goes up without the decoder having seen it go down, and the
    // character must still come.
    ConsoleInputDecoder decoder;
    const std::vector<InputEvent> events = decoder.Key(c.record);
    if (!c.event) {
      EXPECT_TRUE(events.empty()) << c.what;
      continue;
    }
    // An assertion, since the next line reads events[0]; failing here ends the whole test, and
    // later rows are not tried.
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(std::get<KeyInput>(events[0]), *c.event) << c.what;
  }
}

// Wine's console window hands Alt+M's character on once more with Alt going up (in
// whichever order the keys go up): Alt+M is Alt+M alone. Typed by its code on the keypad,
// the character still comes with Alt going up.
TEST(ConsoleInputTest, AltGoingUpGivesOnlyWhatTheKeypadTyped) {
  // Each sequence starts with this press. The Alt release that ends a chord and the one that ends
  // a keypad code look alike, both carrying a character, so only the records in between tell them
  // apart. The last row presses Alt twice, to show that the first chord does not silence the
  // keypad code after it.
  const KEY_EVENT_RECORD altDown = KeyRecord(VK_MENU, 0, LEFT_ALT_PRESSED);
  const struct {
    const char* what;
    std::vector<KEY_EVENT_RECORD> records;
    std::vector<KeyInput> events;
  } table[] = {
      {"Alt+M in Wine's console window, Alt up first",
       {altDown, KeyRecord('M', L'm', LEFT_ALT_PRESSED), KeyRecord(VK_MENU, L'm', 0, false),
        KeyRecord('M', 0, 0, false)},
       {KeyInput{Key::Char, 'm', {.alt = true}}}},
      {"Alt+M in Wine's console window, M up first",
       {altDown, KeyRecord('M', L'm', LEFT_ALT_PRESSED), KeyRecord('M', 0, LEFT_ALT_PRESSED, false),
        KeyRecord(VK_MENU, L'm', 0, false)},
       {KeyInput{Key::Char, 'm', {.alt = true}}}},
      {"Alt+0233 on the keypad",
       {altDown, KeyRecord(VK_NUMPAD0, 0, LEFT_ALT_PRESSED),
        KeyRecord(VK_NUMPAD2, 0, LEFT_ALT_PRESSED), KeyRecord(VK_NUMPAD3, 0, LEFT_ALT_PRESSED),
        KeyRecord(VK_NUMPAD3, 0, LEFT_ALT_PRESSED), KeyRecord(VK_MENU, L'\u00e9', 0, false)},
       {KeyInput{Key::Char, 0x82, {}}}},
      {"Alt+M, then Alt+0233",
       {altDown, KeyRecord('M', L'm', LEFT_ALT_PRESSED), KeyRecord(VK_MENU, L'm', 0, false),
        altDown, KeyRecord(VK_NUMPAD0, 0, LEFT_ALT_PRESSED),
        KeyRecord(VK_MENU, L'\u00e9', 0, false)},
       {KeyInput{Key::Char, 'm', {.alt = true}}, KeyInput{Key::Char, 0x82, {}}}},
  };
  for (const auto& c : table) {
    ConsoleInputDecoder decoder;
    // Events are gathered over the whole sequence, as most records give none: Alt+0233 is six
    // records and one event. A character handed on twice makes the list too long and fails the
    // comparison.
    std::vector<KeyInput> events;
    for (const KEY_EVENT_RECORD& record : c.records) {
      for (const InputEvent& event : decoder.Key(record)) {
        events.push_back(std::get<KeyInput>(event));
      }
    }
    EXPECT_EQ(events, c.events) << c.what;
  }
}

TEST(ConsoleInputTest, AHeldKeyRepeatsAsOftenAsItsRecordSays) {
  ConsoleInputDecoder decoder;
  // The 0 and true only repeat the defaults, to reach the repeat count; a count of 3 must come out
  // as three separate events.
  const auto events = decoder.Key(KeyRecord(VK_DOWN, 0, 0, true, 3));
  ASSERT_EQ(events.size(), 3u);
  for (const auto& event : events) EXPECT_EQ(std::get<KeyInput>(event).key, Key::Down);
}

// The position is in cells of the screen buffer, x first. The low word of `buttons` is the set
// held after the event, not the change, so a release is a record whose bit is gone; for wheel
// records the high word holds the distance.
MOUSE_EVENT_RECORD MouseRecord(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0, DWORD state = 0) {
  MOUSE_EVENT_RECORD mouse{};
  mouse.dwMousePosition = COORD{x, y};
  mouse.dwButtonState = buttons;
  mouse.dwEventFlags = flags;
  mouse.dwControlKeyState = state;
  return mouse;
}

TEST(ConsoleInputTest, ButtonsGoingDownAndUpAreClicksInTheWindowsCells) {
  ConsoleInputDecoder decoder;
  // The window shows the buffer from row 100, column 2.
  const auto press = decoder.Mouse(MouseRecord(12, 105, FROM_LEFT_1ST_BUTTON_PRESSED), 100, 2);
  ASSERT_EQ(press.size(), 1u);
  // Row first, then column: 105 - 100 = 5 and 12 - 2 = 10.
  EXPECT_EQ(std::get<MouseInput>(press[0]),
            (MouseInput{MouseAction::Press, MouseButton::Left, 5, 10, {}}));
  // Moving with the button held says nothing, and the wheel nothing of the buttons.
  EXPECT_TRUE(decoder.Mouse(MouseRecord(13, 105, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED), 100, 2)
                  .empty());
  // This record has no button bits although the left button is still held. Taken as the button
  // state it would count as the release, and the real one below would find nothing to report.
  EXPECT_EQ(decoder.Mouse(MouseRecord(13, 105, 0x00780000, MOUSE_WHEELED), 100, 2).size(), 1u);
  const auto release = decoder.Mouse(MouseRecord(13, 105, 0, 0, SHIFT_PRESSED), 100, 2);
  ASSERT_EQ(release.size(), 1u);
  // The column is 13 - 2 = 11, from the release's own record, not the 10 where the press was.
  EXPECT_EQ(std::get<MouseInput>(release[0]),
            (MouseInput{MouseAction::Release, MouseButton::Left, 5, 11, {.shift = true}}));

  // The right button; a second press in quick succession comes as a double click.
  const auto right = decoder.Mouse(MouseRecord(0, 100, RIGHTMOST_BUTTON_PRESSED), 100, 2);
  ASSERT_EQ(right.size(), 1u);
  // Column 0 of the buffer lies left of the window, so 0 - 2 gives -2: the position is passed on
  // without being clamped.
  EXPECT_EQ(std::get<MouseInput>(right[0]),
            (MouseInput{MouseAction::Press, MouseButton::Right, 0, -2, {}}));
  // The button has to go up first, or the double click would bring no change in the set held.
  EXPECT_EQ(decoder.Mouse(MouseRecord(0, 100, 0), 100, 2).size(), 1u);
  const auto again =
      decoder.Mouse(MouseRecord(0, 100, RIGHTMOST_BUTTON_PRESSED, DOUBLE_CLICK), 100, 2);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(std::get<MouseInput>(again[0]).action, MouseAction::Press);
  // The middle button is none the viewer knows.
  EXPECT_TRUE(
      decoder
          .Mouse(MouseRecord(0, 100, RIGHTMOST_BUTTON_PRESSED | FROM_LEFT_2ND_BUTTON_PRESSED), 100,
                 2)
          .empty());
}

// The high word is the signed distance, in notches of 120; positive rolls away from the user.
TEST(ConsoleInputTest, TheWheelTurnsInNotchesAtTheCellUnderThePointer) {
  // One decoder serves all the turns, since the last check needs to see that none of them left a
  // button down. The distances are 0x0078 = 120, one notch; 0xFF10 = -240, two; and 0xFFE2 = -30,
  // a quarter, which plain division by 120 would lose.
  ConsoleInputDecoder decoder;
  const auto up = decoder.Mouse(MouseRecord(12, 105, 0x00780000, MOUSE_WHEELED), 100, 2);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(std::get<WheelInput>(up[0]), (WheelInput{WheelTurn::Up, 5, 10, {}}));
  const auto down =
      decoder.Mouse(MouseRecord(2, 101, 0xFF100000, MOUSE_WHEELED, LEFT_CTRL_PRESSED), 100, 2);
  ASSERT_EQ(down.size(), 2u);  // -240
  // The second event is checked to show that each notch carries the position and modifiers: row
  // 101 - 100 = 1, column 2 - 2 = 0.
  EXPECT_EQ(std::get<WheelInput>(down[1]), (WheelInput{WheelTurn::Down, 1, 0, {.ctrl = true}}));
  // A fine wheel's part of a notch is one; the sideways wheel turns nothing.
  EXPECT_EQ(decoder.Mouse(MouseRecord(2, 101, 0xFFE20000, MOUSE_WHEELED), 100, 2).size(), 1u);
  // The distance is the same 120 that turned the wheel up above; only the event flag differs.
  EXPECT_TRUE(decoder.Mouse(MouseRecord(2, 101, 0x00780000, MOUSE_HWHEELED), 100, 2).empty());
  // Nor does a turn change what the buttons are: the next record still finds none down.
  EXPECT_TRUE(decoder.Mouse(MouseRecord(2, 101, 0), 100, 2).empty());
}

}  // namespace
}  // namespace lumeno::platform
