// The key codes that key handlers get (KeyCodeOf): a character key gives its own character
// code, every other key one of these. Some codes are shared: Insert and "-" are both 45,
// Right and the apostrophe both 39, so a handler sees no difference between them.
#pragma once

namespace lumeno::tk::key_code {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kPgUp = 33;
inline constexpr int kPgDn = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kF1 = 112;  // F2 to F12 follow

// Characters that handlers look for by code.
inline constexpr int kMinus = '-';  // Insert's code too
inline constexpr int kEquals = '=';

// The Button argument of mouse handlers.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

}  // namespace lumeno::tk::key_code
