/*
 * Turns key and modifier input into numbers: a key code, a shift mask and a character code. The
 * three are worked out separately, so a key can have a key code and no character code.
 */
#include "toolkit/input_event.h"

#include "toolkit/key_codes.h"

namespace lumeno::tk {

using namespace key_code;

int KeyCodeOf(const KeyInput& key) {
  switch (key.key) {
    case Key::Char:
      return key.ch;
    case Key::Enter:
      return kEnter;
    case Key::Esc:
      return kEsc;
    // Both share a code, so the key code alone doesn't give the direction.
    case Key::Tab:
    case Key::BackTab:
      return kTab;
    case Key::Backspace:
      return kBackspace;
    case Key::PgUp:
      return kPgUp;
    case Key::PgDn:
      return kPgDn;
    case Key::End:
      return kEnd;
    case Key::Home:
      return kHome;
    case Key::Left:
      return kLeft;
    case Key::Up:
      return kUp;
    case Key::Right:
      return kRight;
    case Key::Down:
      return kDown;
    case Key::Insert:
      return kInsert;
    case Key::Delete:
      return kDelete;
    case Key::F1:
    case Key::F2:
    case Key::F3:
    case Key::F4:
    case Key::F5:
    case Key::F6:
    case Key::F7:
    case Key::F8:
    case Key::F9:
    case Key::F10:
    case Key::F11:
    case Key::F12:
      // Holds only while F1 to F12 stay consecutive in Key: F3 gives kF1 + 2.
      return kF1 + (static_cast<int>(key.key) - static_cast<int>(Key::F1));
  }
  return 0;
}

int ShiftOf(const Modifiers& mods) {
  // Shift with Alt gives 1 | 4 = 5.
  return (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0);
}

int KeyAsciiOf(const KeyInput& key) {
  // Ctrl or Alt suppresses the code even for a printable character.
  if (key.mods.ctrl || key.mods.alt) return 0;
  switch (key.key) {
    case Key::Char:
      // Codes below 32 are control characters and give 0 here.
      return key.ch >= 32 ? key.ch : 0;
    case Key::Enter:
      return kEnter;
    case Key::Esc:
      return kEsc;
    case Key::Backspace:
      return kBackspace;
    case Key::Tab:
      return kTab;
    default:
      return 0;
  }
}

}  // namespace lumeno::tk
