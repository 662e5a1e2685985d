// One row per key (Char stands for every character): its name as scripts, the stress run
// and messages spell it, the code that key handlers get, the terminfo capability of the
// string that a terminal sends for it, and the forms that VT100 and VT220 terminals and
// their followers send (ESC [ or ESC O and a final letter; ESC [ number ~). The key
// decoder, the profiles and the terminfo reader read these rows; adding a key is adding
// its row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/input_event.h"

namespace lumeno {

struct KeyRow {
  Key key;
  std::string_view name;
  int code;                              // Char's code is the character's own
  std::string_view capability;           // empty: none
  char final = 0;                        // ESC [ final and ESC O final; 0: none
  std::array<std::uint8_t, 2> tildes{};  // ESC [ n ~; 0: none (rxvt has a second Home, End)
};

// Some codes are shared: Tab and Shift+Tab are both 9, and Insert and "-" (45), Right and
// the apostrophe (39) are one to a handler.
inline constexpr KeyRow kKeyRows[] = {
    {Key::Char, "Char", 0, ""},
    {Key::Enter, "Enter", 13, "kent"},
    {Key::Esc, "Esc", 27, ""},
    {Key::Tab, "Tab", 9, ""},
    {Key::BackTab, "BTab", 9, "kcbt"},
    {Key::Backspace, "BSpace", 8, ""},
    {Key::Up, "Up", 38, "kcuu1", 'A'},
    {Key::Down, "Down", 40, "kcud1", 'B'},
    {Key::Left, "Left", 37, "kcub1", 'D'},
    {Key::Right, "Right", 39, "kcuf1", 'C'},
    {Key::PgUp, "PgUp", 33, "kpp", 0, {5}},
    {Key::PgDn, "PgDn", 34, "knp", 0, {6}},
    {Key::Home, "Home", 36, "khome", 'H', {1, 7}},
    {Key::End, "End", 35, "kend", 'F', {4, 8}},
    {Key::Insert, "Ins", 45, "kich1", 0, {2}},
    {Key::Delete, "Del", 46, "kdch1", 0, {3}},
    {Key::F1, "F1", 112, "kf1", 'P', {11}},
    {Key::F2, "F2", 113, "kf2", 'Q', {12}},
    {Key::F3, "F3", 114, "kf3", 'R', {13}},
    {Key::F4, "F4", 115, "kf4", 'S', {14}},
    {Key::F5, "F5", 116, "kf5", 0, {15}},
    {Key::F6, "F6", 117, "kf6", 0, {17}},
    {Key::F7, "F7", 118, "kf7", 0, {18}},
    {Key::F8, "F8", 119, "kf8", 0, {19}},
    {Key::F9, "F9", 120, "kf9", 0, {20}},
    {Key::F10, "F10", 121, "kf10", 0, {21}},
    {Key::F11, "F11", 122, "kf11", 0, {23}},
    {Key::F12, "F12", 123, "kf12", 0, {24}},
};

// The rows stand in the order of Key.
consteval bool RowsInKeyOrder() {
  for (std::size_t i = 0; i < std::size(kKeyRows); ++i) {
    if (static_cast<std::size_t>(kKeyRows[i].key) != i) return false;
  }
  return true;
}
static_assert(RowsInKeyOrder());

constexpr const KeyRow& RowOf(Key key) {
  return kKeyRows[static_cast<std::size_t>(key)];
}

}  // namespace lumeno
