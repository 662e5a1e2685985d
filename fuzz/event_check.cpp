/*
 * Sorts an event by the kind its variant holds and tests each field against the values the toolkit
 * can take. Keys and wheel turns return early, so what reaches the end must be a mouse event. The
 * first broken rule aborts through Finding.
 */
#include "event_check.h"

#include <variant>

#include "fuzz_dir.h"

namespace lumeno::fuzz {

void RequireValid(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    // An enum can hold a number that none of its names has, so the range is tested on the integer.
    // This relies on Char being the first key and F12 the last.
    const int kind = static_cast<int>(key->key);
    if (kind < static_cast<int>(Key::Char) || kind > static_cast<int>(Key::F12)) {
      Finding("a key outside the key set", kind);
    }
    if (key->key != Key::Char && key->ch != 0) Finding("a stray character", key->ch);
    // A character goes in ch or in unmapped, not both: Key::Char with ch 0 and unmapped 0x4E2D
    // passes, but with ch 'a' it is a finding.
    if (key->unmapped != 0 && (key->key != Key::Char || key->ch != 0)) {
      Finding("an unmapped character beside a key or a glyph", static_cast<int>(key->unmapped));
    }
    if (key->unmapped > 0x10FFFF)
      Finding("a character beyond Unicode", static_cast<int>(key->unmapped));
    return;
  }
  // Cells are not clamped here, but a number that wrapped around is a fault.
  constexpr int kLimit = 1 << 24;
  if (const auto* wheel = std::get_if<WheelInput>(&event)) {
    if (wheel->turn != WheelTurn::Up && wheel->turn != WheelTurn::Down) {
      Finding("a wheel turn outside up and down", static_cast<int>(wheel->turn));
    }
    // Row 5000 passes though it may lie off the screen; a negative row, or one from 16777216 up,
    // does not.
    if (wheel->row < 0 || wheel->row >= kLimit) Finding("a wheel row no terminal has", wheel->row);
    if (wheel->col < 0 || wheel->col >= kLimit)
      Finding("a wheel column no terminal has", wheel->col);
    return;
  }
  const auto& mouse = std::get<MouseInput>(event);
  if (mouse.action != MouseAction::Press && mouse.action != MouseAction::Release) {
    Finding("a mouse action outside press and release", static_cast<int>(mouse.action));
  }
  if (mouse.button != MouseButton::Left && mouse.button != MouseButton::Right) {
    Finding("a mouse button other than left and right", static_cast<int>(mouse.button));
  }
  if (mouse.row < 0 || mouse.row >= kLimit) Finding("a mouse row no terminal has", mouse.row);
  if (mouse.col < 0 || mouse.col >= kLimit) Finding("a mouse column no terminal has", mouse.col);
}

}  // namespace lumeno::fuzz
