/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions.
 */
#include "core/cp437.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumeno {
namespace {

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  // Starts at 1 because byte 0 shares its character with the space and so comes back as 32,
  // checked on its own below.
  for (int byte = 1; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(b)), b) << byte;
  }
  EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(0)), 32);  // byte 0 shows as the blank
}

TEST(Cp437, CharactersWithoutAGlyphHaveNoByte) {
  const char32_t table[] = {0x0000, 0x0007, 0x007F, 0x00A4, 0x20AC, 0x2501, 0xFFFD, 0x10FFFF};
  for (const char32_t ch : table) {
    EXPECT_EQ(UnicodeToCp437(ch), std::nullopt) << static_cast<unsigned>(ch);
  }
}

}  // namespace
}  // namespace lumeno
