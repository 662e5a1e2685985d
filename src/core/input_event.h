// Input as plain values: a key, a mouse button going down or up, a turn of the wheel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace lumeno {

// Each key has its row in key_rows.h, in this order.
enum class Key {
  Char,  // a character: see KeyInput::ch
  Enter,
  Esc,
  Tab,
  BackTab,  // Shift+Tab
  Backspace,
  Up,
  Down,
  Left,
  Right,
  PgUp,
  PgDn,
  Home,
  End,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// A key's name as scripts, the stress run and messages spell it (its row in key_rows.h):
// "Down", "PgUp", "BTab" (Shift+Tab), "Ins", "Del", "BSpace", "F1" ... ; "Char" for Key::Char.
std::string_view KeyName(Key key);
// The key a name stands for; nullopt for any other word, "Char" included.
std::optional<Key> KeyNamed(std::string_view name);

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const Modifiers&) const = default;
};

struct KeyInput {
  Key key = Key::Char;
  std::uint8_t ch = 0;  // for Key::Char: the CP437 byte typed (keypad minus gives '-')
  Modifiers mods;
  // For Key::Char: a character typed that code page 437 has no glyph for (`ch` is 0 then),
  // which only a text field takes.
  char32_t unmapped = 0;
  bool operator==(const KeyInput&) const = default;
};

enum class MouseButton { Left = 1, Right = 2 };
enum class MouseAction { Press, Release };

struct MouseInput {
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::Left;
  int row = 0;  // screen cell
  int col = 0;
  Modifiers mods;
  bool operator==(const MouseInput&) const = default;
};

// One notch of the mouse wheel over a screen cell: Up rolls towards the start of what is
// under it, Down towards its end.
enum class WheelTurn { Up, Down };

struct WheelInput {
  WheelTurn turn = WheelTurn::Down;
  int row = 0;  // screen cell
  int col = 0;
  Modifiers mods;
  bool operator==(const WheelInput&) const = default;
};

using InputEvent = std::variant<KeyInput, MouseInput, WheelInput>;

// KeyCode as handlers see it: the character code for character keys ("%" is 37), the code
// of the key's row otherwise (by name in key_codes.h).
int KeyCodeOf(const KeyInput& key);
// The Shift argument of key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftOf(const Modifiers& mods);
// KeyAscii for keys that produce a character (printable, Enter, Esc, Backspace) without
// Ctrl or Alt; 0 for the others, which raise no KeyPress.
int KeyAsciiOf(const KeyInput& key);

}  // namespace lumeno
