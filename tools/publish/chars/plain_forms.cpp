#include "publish/chars/plain_forms.h"

#include <utf8proc.h>

#include <array>
#include <optional>

#include "core/cp437.h"
#include "publish/chars/transliteration.h"

namespace lumeno::publish {
namespace {

// Marks and signs whose plain form the character data does not give (or gives worse).
struct PlainMark {
  char32_t ch;
  const char* plain;
};
constexpr PlainMark kPlainMarks[] = {
    {0x2018, "'"},
    {0x2019, "'"},
    {0x201A, "'"},
    {0x201B, "'"},
    {0x2032, "'"},
    {0x00B4, "'"},
    {0x2035, "`"},
    {0x201C, "\""},
    {0x201D, "\""},
    {0x201E, "\""},
    {0x201F, "\""},
    {0x2033, "\""},
    {0x2014, "--"},
    {0x2015, "--"},
    {0x2E3A, "--"},
    {0x2212, "-"},
    {0x2043, "-"},
    {0x2023, "*"},
    {0x25E6, "o"},
    {0x2027, "-"},
    {0x2039, "<"},
    {0x203A, ">"},
    {0x25AA, "\xFE"},
    {0x25CF, "\x07"},
    {0x2011, "-"},
    // Signs with a common plain form.
    {0x20AC, "EUR"},
    {0x00D7, "x"},
    // The primes and apostrophes that romanisations write (soft and hard signs).
    {0x02B9, "'"},
    {0x02BA, "\""},
    {0x02BC, "'"},
    {0x02BB, "'"},
    {0x02C8, "'"},
    {0x02BE, "'"},  // the signs for hamza and ayn
    {0x02BF, "'"},
    // The punctuation of scripts written without spaces, with the space that Latin
    // letters want after it.
    {0x3002, ". "},
    {0xFF0C, ", "},
    {0x3001, ", "},
    {0xFF1A, ": "},
    {0xFF1B, "; "},
    {0xFF01, "! "},
    {0xFF1F, "? "},
    {0x300C, "\""},
    {0x300D, "\""},
    {0x300E, "\""},
    {0x300F, "\""},
    {0x3010, "["},
    {0x3011, "]"},
    {0x300A, "\xAE"},
    {0x300B, "\xAF"},
    {0x3008, "<"},
    {0x3009, ">"},
    {0x30FB, " "},
    {0xFF5E, "~"},
    {0x301C, "~"},
};

std::optional<std::string> Glyph(char32_t ch) {
  const std::optional<std::uint8_t> byte = UnicodeToCp437(ch);
  if (!byte) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

bool IsMark(utf8proc_category_t category) {
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

// The compatibility decomposition with its accents left off, when every remaining part has a
// glyph: "fi" for the ligature, "..." for the ellipsis, "a" for "ā", "TM" for "™".
std::optional<std::string> Decomposed(char32_t ch) {
  std::array<utf8proc_int32_t, 32> parts{};
  int boundclass = 0;
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(ch), parts.data(), parts.size(),
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), &boundclass);
  if (count <= 0 || static_cast<std::size_t>(count) > parts.size()) return std::nullopt;
  if (count == 1 && static_cast<char32_t>(parts[0]) == ch) return std::nullopt;
  std::string out;
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const auto part = static_cast<char32_t>(parts[static_cast<std::size_t>(i)]);
    if (IsMark(utf8proc_category(parts[static_cast<std::size_t>(i)]))) continue;
    const std::optional<std::string> glyph = Glyph(part);
    if (!glyph) return std::nullopt;
    out += *glyph;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// ICU's plain Latin letters, when they all have glyphs: "L" for "Ł", "(C)" for "©".
std::optional<std::string> PlainLatin(char32_t ch) {
  const std::u32string plain = LatinPlainForm(ch);
  if (plain.empty()) return std::nullopt;
  std::string out;
  for (const char32_t part : plain) {
    const std::optional<std::string> glyph = Glyph(part);
    if (!glyph) return std::nullopt;
    out += *glyph;
  }
  return out;
}

}  // namespace

Cp437Form RenderInCp437(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F || ch > 0x10FFFF) return {Rendering::kUnshowable, "?"};
  if (std::optional<std::string> glyph = Glyph(ch)) return {Rendering::kGlyph, *glyph};
  for (const PlainMark& mark : kPlainMarks) {
    if (mark.ch == ch) return {Rendering::kPlainForm, mark.plain};
  }
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(ch));
  switch (category) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return {Rendering::kPlainForm, " "};
    case UTF8PROC_CATEGORY_PD:
      return {Rendering::kPlainForm, "-"};
    case UTF8PROC_CATEGORY_CF:
      return {Rendering::kInvisible, ""};
    default:
      break;
  }
  if (IsMark(category)) return {Rendering::kMarkLost, ""};
  if (std::optional<std::string> plain = Decomposed(ch)) return {Rendering::kPlainForm, *plain};
  if (std::optional<std::string> plain = PlainLatin(ch)) return {Rendering::kPlainForm, *plain};
  return {Rendering::kUnshowable, "?"};
}

}  // namespace lumeno::publish
