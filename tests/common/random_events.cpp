#include "common/random_events.h"

#include <array>

namespace lumeno::stress {
namespace {

constexpr std::array<Key, 7> kMovement{Key::Up,   Key::Down, Key::Left, Key::Right,
                                       Key::PgUp, Key::PgDn, Key::Home};
// Characters with a meaning somewhere: colour keys, digits the page list searches for,
// codes that equal movement key codes (the apostrophe is Right's), the menu's access
// letters.
constexpr std::array<char, 25> kChars{'-', '=', '%', '(', '&', '!',  '"', '#', '$',
                                      '0', '1', '2', '9', 'h', 'a',  'o', 'm', 'q',
                                      '+', '_', ' ', 'H', 'M', '\'', 'Q'};

}  // namespace

InputEvent RandomEvents::Next() {
  if (pressed_) {
    // Mostly a click where the press was; now and then the release lands elsewhere or a
    // key comes first.
    if (Chance(0.85)) {
      MouseInput release = *pressed_;
      release.action = MouseAction::Release;
      if (Chance(0.1)) {
        release.row = Uniform(0, 24);
        release.col = Uniform(0, 79);
      }
      pressed_.reset();
      return release;
    }
    if (Chance(0.5)) pressed_.reset();
  }
  if (Chance(0.6)) return AnyKey();
  if (Chance(0.05)) {
    return WheelInput{
        Chance(0.5) ? WheelTurn::Up : WheelTurn::Down, Uniform(0, 24), Uniform(0, 79), {}};
  }
  if (Chance(0.05)) {
    // A release with no press before it.
    return MouseInput{MouseAction::Release,
                      Chance(0.5) ? MouseButton::Left : MouseButton::Right,
                      Uniform(0, 24),
                      Uniform(0, 79),
                      {}};
  }
  pressed_ = AnyPress();
  return *pressed_;
}

KeyInput RandomEvents::AnyKey() {
  KeyInput key;
  const int kind = Uniform(0, 99);
  if (kind < 40) {
    key.key =
        kMovement[static_cast<std::size_t>(Uniform(0, static_cast<int>(kMovement.size()) - 1))];
    if (Chance(0.15)) key.key = Key::End;
  } else if (kind < 48) {
    key.key = Chance(0.5) ? Key::Tab : Key::BackTab;
  } else if (kind < 57) {
    key.key = Key::Enter;
  } else if (kind < 59) {
    key.key = Key::Esc;  // rare, so that a run gets far before the exit box ends it
  } else if (kind < 80) {
    key.key = Key::Char;
    key.ch = static_cast<std::uint8_t>(
        Chance(0.7)
            ? kChars[static_cast<std::size_t>(Uniform(0, static_cast<int>(kChars.size()) - 1))]
            : Uniform(0, 255));
  } else if (kind < 88) {
    key.key = static_cast<Key>(static_cast<int>(Key::F1) + Uniform(0, 11));
  } else if (kind < 94) {
    static constexpr std::array<Key, 3> kEditing{Key::Insert, Key::Delete, Key::Backspace};
    key.key = kEditing[static_cast<std::size_t>(Uniform(0, 2))];
  } else {
    key.key = Key::Char;  // the menu
    key.ch = 'm';
    key.mods.alt = true;
  }
  if (Chance(0.15)) {
    key.mods.shift = Chance(0.5);
    key.mods.ctrl = Chance(0.5);
    key.mods.alt = key.mods.alt || Chance(0.4);
  }
  if (key.key == Key::BackTab) key.mods.shift = true;
  return key;
}

MouseInput RandomEvents::AnyPress() {
  MouseInput press;
  press.button = Chance(0.7) ? MouseButton::Left : MouseButton::Right;
  const int where = Uniform(0, 99);
  if (where < 40) {  // the lists, their bars and captions
    press.row = Uniform(3, 22);
    press.col = Uniform(0, 15);
  } else if (where < 50) {  // the menu bar and its drop-down
    press.row = Chance(0.5) ? 0 : Uniform(1, 23);
    press.col = Uniform(0, 30);
  } else if (where < 58) {  // "Chap" and "Page"
    press.row = 3;
    press.col = Uniform(2, 14);
  } else if (where < 64) {  // the status line
    press.row = 23;
    press.col = Uniform(15, 79);
  } else if (where < 82) {  // where boxes open, and their buttons
    press.row = Uniform(7, 17);
    press.col = Uniform(18, 62);
  } else {
    press.row = Uniform(0, 24);
    press.col = Uniform(0, 79);
  }
  if (Chance(0.1)) press.mods = {Chance(0.5), Chance(0.5), Chance(0.5)};
  return press;
}

}  // namespace lumeno::stress
