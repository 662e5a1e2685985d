/*
 * Turns an input event into one line by trying the variant's alternatives in turn, key, wheel,
 * then mouse, and ends each line with the same three modifier flags.
 */
#include "event_text.h"

#include <array>
#include <cstdio>

namespace lumeno::terminal {
namespace {

// Begins with a space, so callers append it directly; a flag that is off is still written, as 0.
std::string ModifierText(const Modifiers& mods) {
  return std::string(" shift=") + (mods.shift ? "1" : "0") + " ctrl=" + (mods.ctrl ? "1" : "0") +
         " alt=" + (mods.alt ? "1" : "0");
}

}  // namespace

std::string EventText(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    std::string text = "key ";
    text += KeyName(key->key);
    // A character with a nonzero unmapped code is written as that code in hex, at least four
    // digits: 0x20AC gives " U+20AC".
    if (key->key == Key::Char && key->unmapped != 0) {
      // Room enough: " U+", at most eight hex digits of a 32-bit value and the terminating NUL
      // take 12 bytes.
      std::array<char, 16> code{};
      std::snprintf(code.data(), code.size(), " U+%04X", static_cast<unsigned>(key->unmapped));
      text += code.data();
    } else if (key->key == Key::Char) {
      text += " '";
      text += static_cast<char>(key->ch);  // a CP437 byte, shown as its glyph
      text += "' " + std::to_string(key->ch);
    }
    return text + ModifierText(key->mods);
  }
  if (const auto* wheel = std::get_if<WheelInput>(&event)) {
    return std::string("wheel ") + (wheel->turn == WheelTurn::Up ? "up " : "down ") +
           std::to_string(wheel->row) + "," + std::to_string(wheel->col) +
           ModifierText(wheel->mods);
  }
  // Whatever is neither key nor wheel must be a mouse event here; std::get throws for any other
  // alternative, so a new event type needs its own branch above.
  const auto& mouse = std::get<MouseInput>(event);
  return std::string("mouse ") + (mouse.action == MouseAction::Press ? "press " : "release ") +
         (mouse.button == MouseButton::Left ? "left " : "right ") + std::to_string(mouse.row) +
         "," + std::to_string(mouse.col) + ModifierText(mouse.mods);
}

}  // namespace lumeno::terminal
