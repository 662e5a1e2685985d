// The key codes that key handlers get (KeyCodeOf): a character key gives its own character
// code, every other key the code of its row (key_rows.h), by name here.
#pragma once

#include "core/key_rows.h"

namespace lumeno::key_code {

inline constexpr int kBackspace = RowOf(Key::Backspace).code;
inline constexpr int kTab = RowOf(Key::Tab).code;
inline constexpr int kEnter = RowOf(Key::Enter).code;
inline constexpr int kEsc = RowOf(Key::Esc).code;
inline constexpr int kPgUp = RowOf(Key::PgUp).code;
inline constexpr int kPgDn = RowOf(Key::PgDn).code;
inline constexpr int kEnd = RowOf(Key::End).code;
inline constexpr int kHome = RowOf(Key::Home).code;
inline constexpr int kLeft = RowOf(Key::Left).code;
inline constexpr int kUp = RowOf(Key::Up).code;
inline constexpr int kRight = RowOf(Key::Right).code;
inline constexpr int kDown = RowOf(Key::Down).code;
inline constexpr int kInsert = RowOf(Key::Insert).code;
inline constexpr int kDelete = RowOf(Key::Delete).code;
inline constexpr int kF1 = RowOf(Key::F1).code;

// Characters that handlers look for by code.
inline constexpr int kMinus = '-';  // Insert's code too
inline constexpr int kEquals = '=';

// The Button argument of mouse handlers.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

}  // namespace lumeno::key_code
