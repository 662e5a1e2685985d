#include "publish/chars/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/utf8.h"
#include "publish/chars/escaped_text.h"
#include "publish/chars/transliteration.h"

namespace lumeno::publish {

namespace {

// The code point at `i` and its length, or nothing when the sequence there is malformed
// or cut off by the end of the text.
std::optional<std::pair<char32_t, std::size_t>> DecodeAt(std::string_view text, std::size_t i) {
  const Utf8Step step = DecodeUtf8Front(text.substr(i));
  if (step.kind != Utf8Step::Kind::Character) return std::nullopt;
  return std::pair{step.ch, step.length};
}

// ED A0..BF 80..BF: a surrogate in UTF-8's form.
std::optional<char32_t> SurrogateAt(std::string_view text, std::size_t i) {
  if (text.size() - i < 3) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[i]);
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || (b2 & 0xC0) != 0x80) return std::nullopt;
  return 0xD000 | static_cast<char32_t>(b1 & 0x3F) << 6 | (b2 & 0x3F);
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = DecodeAt(text, i);
    if (!decoded) return std::nullopt;
    out += decoded->first;
    i += decoded->second;
  }
  return out;
}

std::u32string DecodeUtf8Leniently(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const auto decoded = DecodeAt(text, i)) {
      out += decoded->first;
      i += decoded->second;
    } else if (const auto surrogate = SurrogateAt(text, i)) {
      out += *surrogate;
      i += 3;
    } else {
      out += kInvalidByte + static_cast<std::uint8_t>(text[i]);
      ++i;
    }
  }
  return out;
}

std::size_t Utf8PieceEnd(std::string_view text, std::size_t from, std::size_t most) {
  const auto continuation = [&](std::size_t k) {
    return (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  const std::size_t cut = std::min(text.size(), from + most);
  if (cut == text.size()) return cut;
  // Where four bytes are all continuations none of them starts a character, and any place
  // among them will do.
  std::size_t at = cut;
  while (at > from && cut - at < 3 && continuation(at)) --at;
  return !continuation(at) && at > from ? at : cut;
}

std::string DescribeCodePoint(char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  std::string text = code;
  // Controls, invisible format characters and what is no character are left out of the
  // message.
  if (ch <= 0x10FFFF && !IsHiddenInMessages(ch)) {
    text += " (";
    AppendUtf8(text, ch);
    text += ")";
  }
  if (const std::string name = CharacterName(ch); !name.empty()) text += " " + name;
  return text;
}

}  // namespace lumeno::publish
