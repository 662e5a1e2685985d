// UTF-8: one code point to bytes, and bytes to code points one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumeno {

// The UTF-8 form of one code point: its bytes, up to four, and how many.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
};
constexpr Utf8Bytes Utf8Of(char32_t ch) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (ch < 0x80) return {{byte(ch)}, 1};
  if (ch < 0x800) return {{byte(0xC0 | ch >> 6), byte(0x80 | (ch & 0x3F))}, 2};
  if (ch < 0x10000) {
    return {{byte(0xE0 | ch >> 12), byte(0x80 | (ch >> 6 & 0x3F)), byte(0x80 | (ch & 0x3F))}, 3};
  }
  return {{byte(0xF0 | ch >> 18), byte(0x80 | (ch >> 12 & 0x3F)), byte(0x80 | (ch >> 6 & 0x3F)),
           byte(0x80 | (ch & 0x3F))},
          4};
}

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
