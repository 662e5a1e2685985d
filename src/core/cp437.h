// Code page 437: every byte has a glyph; nothing is ever sent to a terminal raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno {

// 0 is a blank, 1-31 and 127 the PC glyphs, 128-255 the upper half.
char32_t Cp437ToUnicode(std::uint8_t byte);
std::string Cp437ToUtf8(std::string_view cp437);
// The byte whose glyph is `ch`, if any (ASCII 32-126 map to themselves).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

}  // namespace lumeno
