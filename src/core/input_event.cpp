#include "core/input_event.h"

#include "core/key_codes.h"

namespace lumeno::tk {

using namespace key_code;

namespace {

struct NamedKey {
  Key key;
  std::string_view name;
};

// One table for both ways; "Char" names the character key, which no word stands for.
constexpr NamedKey kKeyNames[] = {
    {Key::Char, "Char"},   {Key::Enter, "Enter"},  {Key::Esc, "Esc"},
    {Key::Tab, "Tab"},     {Key::BackTab, "BTab"}, {Key::Backspace, "BSpace"},
    {Key::Up, "Up"},       {Key::Down, "Down"},    {Key::Left, "Left"},
    {Key::Right, "Right"}, {Key::PgUp, "PgUp"},    {Key::PgDn, "PgDn"},
    {Key::Home, "Home"},   {Key::End, "End"},      {Key::Insert, "Ins"},
    {Key::Delete, "Del"},  {Key::F1, "F1"},        {Key::F2, "F2"},
    {Key::F3, "F3"},       {Key::F4, "F4"},        {Key::F5, "F5"},
    {Key::F6, "F6"},       {Key::F7, "F7"},        {Key::F8, "F8"},
    {Key::F9, "F9"},       {Key::F10, "F10"},      {Key::F11, "F11"},
    {Key::F12, "F12"},
};

}  // namespace

std::string_view KeyName(Key key) {
  for (const NamedKey& named : kKeyNames) {
    if (named.key == key) return named.name;
  }
  return {};
}

std::optional<Key> KeyNamed(std::string_view name) {
  for (const NamedKey& named : kKeyNames) {
    if (named.name == name && named.key != Key::Char) return named.key;
  }
  return std::nullopt;
}

int KeyCodeOf(const KeyInput& key) {
  switch (key.key) {
    case Key::Char:
      return key.ch;
    case Key::Enter:
      return kEnter;
    case Key::Esc:
      return kEsc;
    case Key::Tab:
    case Key::BackTab:
      return kTab;
    case Key::Backspace:
      return kBackspace;
    case Key::PgUp:
      return kPgUp;
    case Key::PgDn:
      return kPgDn;
    case Key::End:
      return kEnd;
    case Key::Home:
      return kHome;
    case Key::Left:
      return kLeft;
    case Key::Up:
      return kUp;
    case Key::Right:
      return kRight;
    case Key::Down:
      return kDown;
    case Key::Insert:
      return kInsert;
    case Key::Delete:
      return kDelete;
    case Key::F1:
    case Key::F2:
    case Key::F3:
    case Key::F4:
    case Key::F5:
    case Key::F6:
    case Key::F7:
    case Key::F8:
    case Key::F9:
    case Key::F10:
    case Key::F11:
    case Key::F12:
      return kF1 + (static_cast<int>(key.key) - static_cast<int>(Key::F1));
  }
  return 0;
}

int ShiftOf(const Modifiers& mods) {
  return (mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0);
}

int KeyAsciiOf(const KeyInput& key) {
  if (key.mods.ctrl || key.mods.alt) return 0;
  switch (key.key) {
    case Key::Char:
      return key.ch >= 32 ? key.ch : 0;
    case Key::Enter:
      return kEnter;
    case Key::Esc:
      return kEsc;
    case Key::Backspace:
      return kBackspace;
    case Key::Tab:
      return kTab;
    default:
      return 0;
  }
}

}  // namespace lumeno::tk
