/*
 * Tests one decoded event against the ranges of its kind, key or mouse, and stops the process
 * through Finding at the first value outside them.
 */
#include "event_check.h"

#include <variant>

#include "fuzz_dir.h"

namespace lumeno::fuzz {

void RequireValid(const tk::InputEvent& event) {
  if (const auto* key = std::get_if<tk::KeyInput>(&event)) {
    const int kind = static_cast<int>(key->key);
    // This range covers the key set only while Char stays the lowest enumerator and F12 the
    // highest.
    if (kind < static_cast<int>(tk::Key::Char) || kind > static_cast<int>(tk::Key::F12)) {
      Finding("a key outside the key set", kind);
    }
    if (key->key != tk::Key::Char && key->ch != 0) Finding("a stray character", key->ch);
    return;
  }
  const auto& mouse = std::get<tk::MouseInput>(event);
  if (mouse.action != tk::MouseAction::Press && mouse.action != tk::MouseAction::Release) {
    Finding("a mouse action outside press and release", static_cast<int>(mouse.action));
  }
  if (mouse.button != tk::MouseButton::Left && mouse.button != tk::MouseButton::Right) {
    Finding("a mouse button other than left and right", static_cast<int>(mouse.button));
  }
  // Cells are not clamped here, but a number that wrapped around is a fault.
  constexpr int kLimit = 1 << 24;
  // The limit is 16777216, so 16777215 still passes; a number that wrapped below zero fails the
  // first test.
  if (mouse.row < 0 || mouse.row >= kLimit) Finding("a mouse row no terminal has", mouse.row);
  if (mouse.col < 0 || mouse.col >= kLimit) Finding("a mouse column no terminal has", mouse.col);
}

}  // namespace lumeno::fuzz
