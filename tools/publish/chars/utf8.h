// UTF-8 text as code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

// Stands for one byte that is no part of well-formed UTF-8: kInvalidByte + the byte.
inline constexpr char32_t kInvalidByte = 0x110000;

// The code points of `text`, or nothing when it is not well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The same, but each byte of a malformed sequence comes out as kInvalidByte + the byte, and
// a surrogate written as UTF-8 would write it (as a lone UTF-16 unit decodes) as that
// surrogate, one code point.
std::u32string DecodeUtf8Leniently(std::string_view text);

inline bool IsSurrogate(char32_t ch) {
  return ch >= 0xD800 && ch <= 0xDFFF;
}

// Where a piece of `text` from `from`, of at most `most` bytes (at least 4), best ends: before
// a character's first byte, so that pieces decode as the whole text does.
std::size_t Utf8PieceEnd(std::string_view text, std::size_t from, std::size_t most);

// "U+00E9 (é) LATIN SMALL LETTER E WITH ACUTE" for messages; the character itself only when
// it is printable.
std::string DescribeCodePoint(char32_t ch);

}  // namespace lumeno::publish
