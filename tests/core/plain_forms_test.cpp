#include "core/plain_forms.h"

#include <gtest/gtest.h>

#include "core/cp437.h"

namespace lumeno {
namespace {

TEST(PlainForms, SpellCharactersWithoutAGlyphInTheLettersOfABook) {
  const struct {
    char32_t ch;
    std::string_view plain;
  } cases[] = {
      {U'Ж', "Zh"},   {U'ж', "zh"}, {U'щ', "shch"}, {U'Ъ', "\""},  {U'ь', "'"},
      {U'ё', "\x89"},  // the glyph CP437 has: e with diaeresis
      {U'ї', "yi"},   {U'Ł', "L"},  {U'ő', "o"},    {U'ē', "e"},   {U'Ș', "S"},
      {U'ệ', "e"},    {U'ǚ', "u"},  {U'λ', "l"},    {U'ώ', "o"},   {U'Œ', "OE"},
      {U'—', "--"},   {U'“', "\""}, {U'€', "EUR"},  {U'…', "..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainForm(c.ch), c.plain) << static_cast<unsigned>(c.ch);
    EXPECT_EQ(UnicodeToCp437(c.ch), std::nullopt) << static_cast<unsigned>(c.ch);
  }
  // Characters with a glyph of their own, and what the table does not know.
  for (const char32_t ch : {U'é', U'α', U'Σ', U'a', U'中', U'\U0001F600', char32_t{0}}) {
    EXPECT_EQ(PlainForm(ch), "") << static_cast<unsigned>(ch);
  }
}

}  // namespace
}  // namespace lumeno
