/*
 * Appends code points as UTF-8 and decodes one sequence at a time, telling the caller how many
 * bytes it used.
 */
#include "core/utf8.h"

namespace lumeno {

void AppendUtf8(std::string& out, char32_t ch) {
  const Utf8Bytes utf8 = Utf8Of(ch);
  out.append(utf8.bytes.data(), utf8.size);
}

Utf8Step DecodeUtf8Front(std::string_view text) {
  using Kind = Utf8Step::Kind;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return Utf8Step{Kind::Character, lead, 1};
  // The lead byte gives the length; the second byte's range excludes overlong forms,
  // surrogates and values above U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t ch = 0;
  // C0 and C1 could only begin overlong forms, so they fall through to Malformed.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    // ED A0 would begin the surrogates at U+D800.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Utf8Step{Kind::Malformed, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // The bytes so far are valid, so more input could still complete the character.
    if (i >= text.size()) return Utf8Step{Kind::Truncated, 0, i};
    const auto next = static_cast<unsigned char>(text[i]);
    const unsigned char lo = i == 1 ? low : 0x80;
    const unsigned char hi = i == 1 ? high : 0xBF;
    // For E2 41 the length is 1, leaving 41 to be read next.
    if (next < lo || next > hi) return Utf8Step{Kind::Malformed, 0, i};
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    ch = (ch << 6) | (next & 0x3Fu);
  }
  return Utf8Step{Kind::Character, ch, length};
}

}  // namespace lumeno
