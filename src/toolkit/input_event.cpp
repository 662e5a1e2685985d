#include "toolkit/input_event.h"

namespace lumeno::tk {

int KeyCodeOf(const KeyInput& key) {
  switch (key.key) {
    case Key::Char:
      return key.ch;
    case Key::Enter:
      return 13;
    case Key::Esc:
      return 27;
    case Key::Tab:
    case Key::BackTab:
      return 9;
    case Key::Backspace:
      return 8;
    case Key::PgUp:
      return 33;
    case Key::PgDn:
      return 34;
    case Key::End:
      return 35;
    case Key::Home:
      return 36;
    case Key::Left:
      return 37;
    case Key::Up:
      return 38;
    case Key::Right:
      return 39;
    case Key::Down:
      return 40;
    case Key::Insert:
      return 45;
    case Key::Delete:
      return 46;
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
      return 112 + (static_cast<int>(key.key) - static_cast<int>(Key::F1));
  }
  return 0;
}

int ShiftOf(const Modifiers& mods) {
  return (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0);
}

int KeyAsciiOf(const KeyInput& key) {
  if (key.mods.ctrl || key.mods.alt) return 0;
  switch (key.key) {
    case Key::Char:
      return key.ch >= 32 ? key.ch : 0;
    case Key::Enter:
      return 13;
    case Key::Esc:
      return 27;
    case Key::Backspace:
      return 8;
    case Key::Tab:
      return 9;
    default:
      return 0;
  }
}

}  // namespace lumeno::tk
