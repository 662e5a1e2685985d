#include "core/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumeno {
namespace {

// Bytes 1-255 in the order of their glyphs, for the way back: where two bytes show the same
// glyph the smaller comes first (the blank is 32, not 0).
constexpr auto kByGlyph = [] {
  std::array<std::pair<char32_t, std::uint8_t>, 255> table{};
  for (std::size_t b = 1; b < kCp437Glyphs.size(); ++b)
    table[b - 1] = {kCp437Glyphs[b], static_cast<std::uint8_t>(b)};
  std::sort(table.begin(), table.end());
  return table;
}();

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 3);
  AppendCp437Utf8(out, cp437);
  return out;
}

void AppendCp437Utf8(std::string& out, std::string_view cp437) {
  for (const char c : cp437) {
    const Utf8Bytes& glyph = kCp437Utf8[static_cast<std::uint8_t>(c)];
    out.append(glyph.bytes.data(), glyph.size);
  }
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto hit =
      std::lower_bound(kByGlyph.begin(), kByGlyph.end(), std::pair{ch, std::uint8_t{0}});
  if (hit == kByGlyph.end() || hit->first != ch) return std::nullopt;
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
