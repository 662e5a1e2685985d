// Test scripts: key words as the headless backend reads them, plus mouse words
// "L@row,col" (left click), "R@row,col" (right click), "Ldown@row,col", "Lup@row,col", and
// the wheel's "WheelUp@row,col" and "WheelDown@row,col", one notch each.
#pragma once

#include <string>
#include <string_view>

#include "headless/headless_backend.h"

namespace lumeno::viewer::testing {

// Queues the script's events in the order written. Key words are gathered into one string, while a
// mouse word is split at "@" and the comma: "L@7,10" gives action "L", row 7 and column 10. An
// action that matches no case below queues nothing.
inline void PushScript(headless::HeadlessBackend& backend, std::string_view script) {
  std::string keys;
  auto flushKeys = [&] {
    if (!keys.empty()) backend.PushKeys(keys);
    keys.clear();
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    const std::size_t end = std::min(script.find(' ', pos), script.size());
    const std::string word(script.substr(pos, end - pos));
    pos = end + 1;
    // Two blanks in a row, or a leading one, give an empty word.
    if (word.empty()) continue;
    const std::size_t at = word.find('@');
    // A lone "@" is the key itself, not a mouse word.
    if (at == std::string::npos || word.size() == 1) {
      keys += word + " ";
      continue;
    }
    // Keys gathered so far must go in before the mouse event, or "Tab L@7,10" would click first
    // and press Tab afterwards.
    flushKeys();
    const std::string action = word.substr(0, at);
    const std::size_t comma = word.find(',', at);
    const int row = std::stoi(word.substr(at + 1, comma - at - 1));
    const int col = std::stoi(word.substr(comma + 1));
    if (action == "L") backend.PushClick(row, col, MouseButton::Left);
    if (action == "R") backend.PushClick(row, col, MouseButton::Right);
    if (action == "Ldown") backend.PushMouse(MouseAction::Press, MouseButton::Left, row, col);
    if (action == "Lup") backend.PushMouse(MouseAction::Release, MouseButton::Left, row, col);
    if (action == "Rdown") backend.PushMouse(MouseAction::Press, MouseButton::Right, row, col);
    if (action == "WheelUp") backend.PushWheel(WheelTurn::Up, row, col);
    if (action == "WheelDown") backend.PushWheel(WheelTurn::Down, row, col);
  }
  // Queues the keys that follow the last mouse word.
  flushKeys();
}

}  // namespace lumeno::viewer::testing
