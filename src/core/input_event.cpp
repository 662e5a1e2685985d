/*
 * Looks names and codes up in the shared key rows, while modifier bits and typed characters are
 * worked out here.
 */
#include "core/input_event.h"

#include "core/key_codes.h"
#include "core/key_rows.h"

namespace lumeno {

using namespace key_code;

std::string_view KeyName(Key key) {
  return RowOf(key).name;
}

std::optional<Key> KeyNamed(std::string_view name) {
  // "Char" names the character key, which no word stands for.
  for (const KeyRow& row : kKeyRows) {
    if (row.name == name && row.key != Key::Char) return row.key;
  }
  return std::nullopt;
}

int KeyCodeOf(const KeyInput& key) {
  return key.key == Key::Char ? key.ch : RowOf(key.key).code;
}

// Shift with Alt gives 1 | 4 = 5.
int ShiftOf(const Modifiers& mods) {
  return (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0);
}

int KeyAsciiOf(const KeyInput& key) {
  if (key.mods.ctrl || key.mods.alt) return 0;
  switch (key.key) {
    case Key::Char:
      // Glyph bytes 1 to 31 yield 0, as does an unmapped character, whose ch is 0.
      return key.ch >= 32 ? key.ch : 0;
    case Key::Enter:
      return kEnter;
    case Key::Esc:
      return kEsc;
    case Key::Backspace:
      return kBackspace;
    // BackTab shares code 9 but falls to the default and gives 0.
    case Key::Tab:
      return kTab;
    default:
      return 0;
  }
}

}  // namespace lumeno
