/*
 * Checks the parsing and printing of feature lists, the masking of feature bits, and the case
 * folding of code page 437 letters. The list cases go through the parser and, where it accepts
 * them, back through the printer.
 */
#include "core/book_features.h"

#include <gtest/gtest.h>

#include "core/cp437.h"

namespace lumeno {
namespace {

using build::Feature;
using build::Features;

TEST(BookFeatures, ListsParseAndPrint) {
  const struct {
    const char* list;
    // Find and marks together give 1 + 2 = 3, and the other three make up 28, which brings all to
    // 31. No value means the list is refused.
    std::optional<std::uint32_t> bits;
    const char* unknown;
    const char* text;
  } cases[] = {
      {"find", 1, "", "find"},
      {" marks , find ", 3, "", "find, marks"},
      {"count,screen-save,color-save", 28, "", "count, screen-save, color-save"},
      {"all", 31, "", "find, marks, count, screen-save, color-save"},
      {"none", 0, "", "none"},
      {"none,find", 1, "", "find"},
      {"find,find", 1, "", "find"},
      {"", std::nullopt, "", ""},
      {"find,", std::nullopt, "", ""},
      {"find,print", std::nullopt, "print", ""},
      {"FIND", std::nullopt, "FIND", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // A refusal over an empty item, as in "find,", must clear this old text rather than leave it.
    std::string unknown = "stale";
    const std::optional<Features> parsed = build::ParseFeatureList(c.list, unknown);
    ASSERT_EQ(parsed.has_value(), c.bits.has_value());
    if (!parsed) {
      EXPECT_EQ(unknown, c.unknown);
      continue;
    }
    EXPECT_EQ(parsed->bits(), *c.bits);
    // Printing follows the fixed order of the features, not that of the input: " marks , find "
    // comes back as "find, marks".
    EXPECT_EQ(build::FeatureListText(*parsed), c.text);
  }
}

TEST(BookFeatures, BitsOfNoFeatureAreDropped) {
  const Features features = Features::FromBits(0xFFFFFF00u | 2u);
  EXPECT_EQ(features.bits(), 2u);
  EXPECT_TRUE(features.Has(Feature::kMarks));
  EXPECT_FALSE(features.Has(Feature::kFind));
  EXPECT_EQ(Features::FromBits(0xFFFFFFFFu), Features::All());
}

TEST(Cp437Case, LettersOfBothCasesFoldToTheSmallForm) {
  // Capital, small: ASCII and every pair the code page has.
  const std::pair<std::uint8_t, std::uint8_t> pairs[] = {
      {'A', 'a'},   {'Z', 'z'},   {0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
      {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}, {0xE4, 0xE5},
  };
  for (const auto& [capital, small] : pairs) {
    // The int makes a failure print the byte as a number instead of a character.
    EXPECT_EQ(Cp437CaseFolded(capital), small) << int{capital};
    EXPECT_EQ(Cp437CaseFolded(small), small) << int{small};
  }
  // Letters without a capital, and what is no letter, stay.
  for (const int other : {int{'@'}, int{'['}, int{'0'}, 0x83, 0xE1, 0xE2, 0x00, 0xFF}) {
    const auto byte = static_cast<std::uint8_t>(other);
    EXPECT_EQ(Cp437CaseFolded(byte), byte) << other;
  }
}

}  // namespace
}  // namespace lumeno
