#include "core/cp437.h"

#include <unordered_map>
#include <utility>

namespace lumeno {

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  for (const char c : cp437) {
    const Utf8Glyph& glyph = kCp437Utf8[static_cast<std::uint8_t>(c)];
    out.append(glyph.bytes.data(), glyph.size);
  }
  return out;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  static const std::unordered_map<char32_t, std::uint8_t> reverse = [] {
    std::unordered_map<char32_t, std::uint8_t> map;
    // Bytes 1-255 by their glyphs; the blank maps to 32, not 0.
    for (int b = 255; b >= 1; --b)
      map[kCp437Glyphs[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
    return map;
  }();
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto hit = reverse.find(ch);
  if (hit == reverse.end()) return std::nullopt;
  return hit->second;
}

std::uint8_t Cp437CaseFolded(std::uint8_t byte) {
  // Capital, small: Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ, Ö ö, Ñ ñ, Σ σ.
  constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 9> kPairs{{
      {0x80, 0x87},
      {0x9A, 0x81},
      {0x90, 0x82},
      {0x8E, 0x84},
      {0x8F, 0x86},
      {0x92, 0x91},
      {0x99, 0x94},
      {0xA5, 0xA4},
      {0xE4, 0xE5},
  }};
  if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte - 'A' + 'a');
  for (const auto& [capital, small] : kPairs) {
    if (byte == capital) return small;
  }
  return byte;
}

}  // namespace lumeno
