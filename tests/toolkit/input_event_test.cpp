/*
 * Pins down how key events become numeric key codes, character codes and shift masks, how key
 * names lead to keys and back, and how a script string becomes a queue of events. Hand-built
 * KeyInput values go straight into the conversion functions. The last test goes through the
 * headless backend instead, pushing text and draining it with NextEvent until that comes back
 * empty.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/input_event.h"
#include "headless/headless_backend.h"

namespace lumeno::tk {
namespace {

KeyInput Char(char ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, static_cast<std::uint8_t>(ch), mods};
}
KeyInput Named(Key key, Modifiers mods = {}) {
  return KeyInput{key, 0, mods};
}

// The order is shift, Ctrl, Alt, matching the masks 1, 2 and 4 checked below.
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};

TEST(KeyCodes, CharactersGiveTheirCodeAndNamedKeysTheirKeyCode) {
  struct Case {
    KeyInput key;
    int code;
    int ascii;
  };
  // A key code alone does not identify a key: '%' and Left both give 37, '(' and Down 40, '-' and
  // Insert 45. The second number tells them apart, being 0 for the named key of each pair.
  const std::vector<Case> cases = {
      {Char('%'), 37, 37},         {Char('('), 40, 40},
      {Char('-'), 45, 45},         {Char('='), 61, 61},
      {Char('a'), 97, 97},         {Char(' '), 32, 32},
      {Char('m', kAlt), 109, 0},   {Char('c', kCtrl), 99, 0},
      {Named(Key::Enter), 13, 13}, {Named(Key::Esc), 27, 27},
      {Named(Key::Tab), 9, 9},     {Named(Key::Tab, kCtrl), 9, 0},
      {Named(Key::BackTab), 9, 0}, {Named(Key::Backspace), 8, 8},
      {Named(Key::PgUp), 33, 0},   {Named(Key::PgDn), 34, 0},
      {Named(Key::End), 35, 0},    {Named(Key::Home), 36, 0},
      {Named(Key::Left), 37, 0},   {Named(Key::Up), 38, 0},
      {Named(Key::Right), 39, 0},  {Named(Key::Down), 40, 0},
      {Named(Key::Insert), 45, 0}, {Named(Key::Delete), 46, 0},
      {Named(Key::F1), 112, 0},    {Named(Key::F8), 119, 0},
      {Named(Key::F12), 123, 0},   {Named(Key::Enter, kAlt), 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "key " << static_cast<int>(c.key.key) << " ch " << static_cast<int>(c.key.ch));
    EXPECT_EQ(KeyCodeOf(c.key), c.code);
    EXPECT_EQ(KeyAsciiOf(c.key), c.ascii);
  }
}

TEST(KeyCodes, ShiftAddsOneTwoFour) {
  EXPECT_EQ(ShiftOf({}), 0);
  EXPECT_EQ(ShiftOf({true, false, false}), 1);
  EXPECT_EQ(ShiftOf(kCtrl), 2);
  EXPECT_EQ(ShiftOf(kAlt), 4);
  EXPECT_EQ(ShiftOf({true, true, true}), 7);
}

TEST(KeyNames, EveryNamedKeyGoesBothWays) {
  // Counts through the enum by value, so Enter to F12 must stay contiguous; a key added outside
  // that range would go untested.
  for (int k = static_cast<int>(Key::Enter); k <= static_cast<int>(Key::F12); ++k) {
    const auto key = static_cast<Key>(k);
    SCOPED_TRACE(KeyName(key));
    EXPECT_FALSE(KeyName(key).empty());
    EXPECT_EQ(KeyNamed(KeyName(key)), key);
  }
  EXPECT_EQ(KeyName(Key::Char), "Char");
  EXPECT_EQ(KeyNamed("Char"), std::nullopt);
  EXPECT_EQ(KeyNamed("Insert"), std::nullopt);
}

TEST(HeadlessBackend, PushKeysParsesNamesModifiersAndCharacters) {
  headless::HeadlessBackend backend;
  // A run of blanks separates tokens like a single one, so a blank itself has to be written Space.
  // M- is Alt, C- is Ctrl, and M-- is Alt with a minus.
  backend.PushKeys("Down  M-m C-Tab BTab % Space F2 Ins M--");
  std::vector<InputEvent> events;
  while (auto event = backend.NextEvent()) events.push_back(*event);
  const std::vector<InputEvent> expected = {
      Named(Key::Down),
      Char('m', kAlt),
      Named(Key::Tab, kCtrl),
      Named(Key::BackTab, {true, false, false}),
      Char('%'),
      Char(' '),
      Named(Key::F2),
      Named(Key::Insert),
      Char('-', kAlt),
  };
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(backend.NextEvent().has_value());
  EXPECT_THROW(backend.PushKeys("Dwn"), std::invalid_argument);
}

}  // namespace
}  // namespace lumeno::tk
