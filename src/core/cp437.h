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
// The small form of a letter that the code page has in both cases: A-Z and Ç, Ü, É, Ä, Å,
// Æ, Ö, Ñ and Σ; every other byte as it is.
std::uint8_t Cp437CaseFolded(std::uint8_t byte);

}  // namespace lumeno
