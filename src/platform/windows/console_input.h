// The console's input records as the toolkit's events: keys by their virtual-key codes and
// shift states, the mouse by its button states. Every key and click comes out as the same
// event a terminal's bytes give on other systems: Shift+Tab is BackTab, Ctrl+letter the
// letter with Ctrl, Alt+key the key with Alt, a character without a CP437 glyph unmapped.
#pragma once

#include <windows.h>

#include <vector>

#include "core/input_event.h"

namespace lumeno::platform {

class ConsoleInputDecoder {
 public:
  // The events of one key record: those of a key going down (as often as it repeats);
  // Alt going up after a character typed by its code on the keypad gives that character.
  // Wine's console window hands the character of Alt+key on with Alt going up too: after a
  // key that typed a character while Alt was down, Alt going up gives nothing.
  std::vector<InputEvent> Key(const KEY_EVENT_RECORD& key);
  // The buttons that went down or up since the last record, or the notches the wheel
  // turned, at the cell under the pointer, counted from the window's top left
  // (`windowTop`, `windowLeft` in the screen buffer).
  std::vector<InputEvent> Mouse(const MOUSE_EVENT_RECORD& mouse, int windowTop, int windowLeft);

 private:
  DWORD buttons_ = 0;          // the buttons down as the last record had them
  bool typedWithAlt_ = false;  // a key with a character went down since Alt did
};

}  // namespace lumeno::platform
