// What a reader types that code page 437 has no glyph for, in the letters a book holds: a
// small table for the common scripts (Latin letters with other accents, Greek, Cyrillic) and
// signs, spelt as the publisher spells them letter by letter, so that a search finds them.
#pragma once

#include <string_view>

namespace lumeno {

// The code page 437 bytes that stand for `ch` in a book: "Zh" for "Ж", "e" for "ē", "--"
// for an em dash; empty for a character the table does not know (or one with its own glyph).
std::string_view PlainForm(char32_t ch);

}  // namespace lumeno
