#include "platform/windows/console_input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/cp437.h"

namespace lumeno::platform {
namespace {

Modifiers ModifiersOf(DWORD state) {
  return Modifiers{.shift = (state & SHIFT_PRESSED) != 0,
                   .ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                   .alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

// AltGr is the right Alt with the left Ctrl: what it types is a plain character.
bool AltGr(DWORD state) {
  constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
  return (state & kAltGr) == kAltGr;
}

// Keys that are not characters, with every modifier (a terminal sends them modified).
std::optional<Key> NamedKey(WORD vk) {
  switch (vk) {
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_PRIOR:
      return Key::PgUp;
    case VK_NEXT:
      return Key::PgDn;
    case VK_HOME:
      return Key::Home;
    case VK_END:
      return Key::End;
    case VK_INSERT:
      return Key::Insert;
    case VK_DELETE:
      return Key::Delete;
    default:
      break;
  }
  if (vk >= VK_F1 && vk <= VK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (vk - VK_F1));
  }
  return std::nullopt;
}

// The keys a terminal sends as control bytes, which carry Alt (as ESC before them) and
// nothing else; Ctrl+letter comes as the byte of its letter.
std::optional<KeyInput> ControlKey(WORD vk, wchar_t ch, const Modifiers& mods) {
  const Modifiers altOnly{.alt = mods.alt};
  switch (vk) {
    case VK_RETURN:
      return KeyInput{Key::Enter, 0, altOnly};
    case VK_ESCAPE:
      return KeyInput{Key::Esc, 0, {}};
    case VK_TAB:
      return mods.shift ? KeyInput{Key::BackTab, 0, {}} : KeyInput{Key::Tab, 0, altOnly};
    case VK_BACK:
      return KeyInput{Key::Backspace, 0, altOnly};
    case VK_SPACE:
      if (mods.ctrl) return KeyInput{Key::Char, ' ', {.ctrl = true, .alt = mods.alt}};
      break;
    default:
      break;
  }
  if (ch == 8) return KeyInput{Key::Backspace, 0, altOnly};
  if (ch == 9) return KeyInput{Key::Tab, 0, altOnly};
  if (ch == 10 || ch == 13) return KeyInput{Key::Enter, 0, altOnly};
  if (ch == 27) return KeyInput{Key::Esc, 0, {}};
  const Modifiers ctrl{.ctrl = true, .alt = mods.alt};
  if (ch >= 1 && ch <= 26)
    return KeyInput{Key::Char, static_cast<std::uint8_t>('a' + ch - 1), ctrl};
  if (ch >= 28 && ch <= 31) {
    static constexpr char kCtrlPunct[] = {'\\', ']', '^', '_'};
    return KeyInput{Key::Char, static_cast<std::uint8_t>(kCtrlPunct[ch - 28]), ctrl};
  }
  return std::nullopt;
}

// A typed character as the CP437 key it stands for, or unmapped where it has no glyph;
// Alt goes with it, AltGr does not.
std::optional<KeyInput> CharacterKey(wchar_t ch, DWORD state) {
  // Surrogates come one record each: no CP437 glyph lies outside the first plane.
  if (ch < 32 || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  const Modifiers mods{.alt = !AltGr(state) && ModifiersOf(state).alt};
  const auto cp437 = UnicodeToCp437(static_cast<char32_t>(ch));
  if (!cp437) return KeyInput{Key::Char, 0, mods, static_cast<char32_t>(ch)};
  return KeyInput{Key::Char, *cp437, mods};
}

}  // namespace

std::vector<InputEvent> ConsoleInputDecoder::Key(const KEY_EVENT_RECORD& key) {
  const wchar_t ch = key.uChar.UnicodeChar;
  if (key.bKeyDown && key.wVirtualKeyCode == VK_MENU) typedWithAlt_ = false;
  // Keypad digits type nothing while Alt is down; a letter does.
  if (key.bKeyDown && key.wVirtualKeyCode != VK_MENU && ch != 0) typedWithAlt_ = true;
  std::optional<KeyInput> event;
  if (!key.bKeyDown) {
    // Alt+digits on the keypad: the character arrives with Alt going up.
    if (key.wVirtualKeyCode == VK_MENU && ch != 0 && !std::exchange(typedWithAlt_, false)) {
      event = CharacterKey(ch, 0);
    }
  } else if (const auto named = NamedKey(key.wVirtualKeyCode)) {
    event = KeyInput{*named, 0, ModifiersOf(key.dwControlKeyState)};
  } else if (AltGr(key.dwControlKeyState) && ch >= 32) {
    event = CharacterKey(ch, key.dwControlKeyState);
  } else if (auto control =
                 ControlKey(key.wVirtualKeyCode, ch, ModifiersOf(key.dwControlKeyState))) {
    event = control;
  } else {
    event = CharacterKey(ch, key.dwControlKeyState);
  }
  if (!event) return {};
  const WORD times = key.bKeyDown && key.wRepeatCount > 1 ? key.wRepeatCount : 1;
  return std::vector<InputEvent>(times, *event);
}

std::vector<InputEvent> ConsoleInputDecoder::Mouse(const MOUSE_EVENT_RECORD& mouse, int windowTop,
                                                   int windowLeft) {
  const int row = mouse.dwMousePosition.Y - windowTop;
  const int col = mouse.dwMousePosition.X - windowLeft;
  std::vector<InputEvent> events;
  // The wheels say nothing about the buttons. The high word of a turn of the wheel is its
  // signed distance, positive away from the user, in notches of WHEEL_DELTA (a fine wheel
  // sends less: one notch still).
  if ((mouse.dwEventFlags & MOUSE_HWHEELED) != 0) return events;
  if ((mouse.dwEventFlags & MOUSE_WHEELED) != 0) {
    const auto distance = static_cast<SHORT>(HIWORD(mouse.dwButtonState));
    if (distance == 0) return events;
    const int notches = std::max(1, std::abs(static_cast<int>(distance)) / WHEEL_DELTA);
    const WheelInput wheel{.turn = distance > 0 ? WheelTurn::Up : WheelTurn::Down,
                           .row = row,
                           .col = col,
                           .mods = ModifiersOf(mouse.dwControlKeyState)};
    events.assign(static_cast<std::size_t>(notches), wheel);
    return events;
  }
  const DWORD before = buttons_;
  buttons_ = mouse.dwButtonState;
  constexpr struct {
    DWORD bit;
    MouseButton button;
  } kButtons[] = {{FROM_LEFT_1ST_BUTTON_PRESSED, MouseButton::Left},
                  {RIGHTMOST_BUTTON_PRESSED, MouseButton::Right}};
  for (const auto& [bit, button] : kButtons) {
    if (((before ^ buttons_) & bit) == 0) continue;
    events.push_back(
        MouseInput{.action = (buttons_ & bit) != 0 ? MouseAction::Press : MouseAction::Release,
                   .button = button,
                   .row = row,
                   .col = col,
                   .mods = ModifiersOf(mouse.dwControlKeyState)});
  }
  return events;
}

}  // namespace lumeno::platform
