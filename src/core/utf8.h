// UTF-8: one code point to bytes, and bytes to code points one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumeno {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t ch);

// What the bytes at the front of a text hold.
struct Utf8Step {
  enum class Kind {
    Character,  // a well-formed sequence: `ch`, `length` bytes
    Truncated,  // the start of a well-formed sequence that the text ends inside
    Malformed,  // `length` bytes that no well-formed sequence starts with (at least 1)
  };
  Kind kind = Kind::Malformed;
  char32_t ch = 0;
  std::size_t length = 0;
};

// Decodes the front of non-empty `text`. Overlong forms, surrogates and values past
// U+10FFFF are malformed; a malformed sequence ends before the first byte that cannot
// continue it, so that byte is read again as the start of the next.
Utf8Step DecodeUtf8Front(std::string_view text);

}  // namespace lumeno
