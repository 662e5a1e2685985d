#include "publish/chars/transliteration.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace lumeno::publish {
namespace {

UScriptCode ScriptOf(char32_t ch) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(ch), &status);
  return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool IsUkrainianLetter(char32_t ch) {
  constexpr char32_t kLetters[] = {0x0404, 0x0406, 0x0407, 0x0490, 0x0454, 0x0456, 0x0457, 0x0491};
  return std::find(std::begin(kLetters), std::end(kLetters), ch) != std::end(kLetters);
}

// Built once and never changed: ICU's transforms are costly to build and const to use.
// The romanisations' separating dot ("T·S" for "ТС") is left out: on a page it reads as noise.
using Transform = std::unique_ptr<const icu::Transliterator>;

Transform Made(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  Transform made(icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id),
                                                     UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !made) {
    throw std::runtime_error(std::string("ICU has no transform ") + id + ": " +
                             u_errorName(status));
  }
  return made;
}

const icu::Transliterator& RussianToLatin() {
  static const Transform transform = Made("Russian-Latin/BGN; Any-Latin; [\\u00B7] Remove");
  return *transform;
}
const icu::Transliterator& UkrainianToLatin() {
  static const Transform transform = Made("Ukrainian-Latin/BGN; Any-Latin; [\\u00B7] Remove");
  return *transform;
}
const icu::Transliterator& AnyToLatin() {
  static const Transform transform = Made("Any-Latin");
  return *transform;
}
// Pinyin without its tone marks, which code page 437 has for some vowels only (the
// diaeresis of "lü" stays).
const icu::Transliterator& HanToLatin() {
  static const Transform transform =
      Made("Any-Latin; NFD; [\\u0300\\u0301\\u0304\\u030C] Remove; NFC");
  return *transform;
}
// Kana in their own romanisation (Hepburn); decomposed, so that the macron of a long vowel
// can become the circumflex that code page 437 has ("kôhî" for "コーヒー").
const icu::Transliterator& KatakanaToLatin() {
  static const Transform transform = Made("Katakana-Latin; NFD");
  return *transform;
}
const icu::Transliterator& HiraganaToLatin() {
  static const Transform transform = Made("Hiragana-Latin; NFD");
  return *transform;
}
const icu::Transliterator& LatinToAscii() {
  static const Transform transform = Made("Latin-ASCII");
  return *transform;
}

std::u32string Transliterated(const icu::Transliterator& transform, std::u32string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF32(
      reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
  transform.transliterate(unicode);
  std::u32string out(static_cast<std::size_t>(unicode.countChar32()), U'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = unicode.toUTF32(reinterpret_cast<UChar32*>(out.data()),
                                         static_cast<int32_t>(out.size()), status);
  if (U_FAILURE(status)) return std::u32string(text);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

constexpr char32_t kMacron = 0x0304;
constexpr char32_t kCircumflex = 0x0302;

std::u32string KanaRomanized(const icu::Transliterator& transform, std::u32string_view run) {
  std::u32string latin = Transliterated(transform, run);
  std::replace(latin.begin(), latin.end(), kMacron, kCircumflex);
  return latin;
}

// The script a letter's segment of a word is romanised by: the length and iteration marks
// and combining marks go with the letter before them.
UScriptCode SegmentScript(char32_t ch, UScriptCode before) {
  const UScriptCode script = ScriptOf(ch);
  if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) return before;
  return script;
}

std::u32string SegmentRomanized(UScriptCode script, std::u32string_view segment) {
  switch (script) {
    case USCRIPT_HAN:
      return Transliterated(HanToLatin(), segment);
    case USCRIPT_KATAKANA:
      return KanaRomanized(KatakanaToLatin(), segment);
    case USCRIPT_HIRAGANA:
      return KanaRomanized(HiraganaToLatin(), segment);
    default:
      return Transliterated(AnyToLatin(), segment);
  }
}

// A word of capitals stays in capitals: the romanisations write a digraph after a capital
// in title case ("OPISANIYe" for "ОПИСАНИЕ").
bool AllCapitals(std::u32string_view run) {
  std::size_t capitals = 0;
  for (const char32_t ch : run) {
    if (u_islower(static_cast<UChar32>(ch)) || u_istitle(static_cast<UChar32>(ch))) return false;
    if (u_isupper(static_cast<UChar32>(ch))) ++capitals;
  }
  return capitals >= 2;
}

std::u32string Capitals(std::u32string text) {
  for (char32_t& ch : text) ch = static_cast<char32_t>(u_toupper(static_cast<UChar32>(ch)));
  return text;
}

}  // namespace

bool IsOtherScript(char32_t ch) {
  const UScriptCode script = ScriptOf(ch);
  return script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_LATIN &&
         script != USCRIPT_UNKNOWN && script != USCRIPT_INVALID_CODE;
}

bool JoinsRun(char32_t ch) {
  if (ScriptOf(ch) == USCRIPT_INHERITED) return true;
  // The kana length mark and the iteration marks are Common but spelled with their word.
  return ch == 0x30FC || ch == 0xFF70 || ch == 0x3005 || ch == 0x309D || ch == 0x309E ||
         ch == 0x30FD || ch == 0x30FE;
}

bool WrittenWithoutSpaces(char32_t ch) {
  switch (ScriptOf(ch)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR:
    case USCRIPT_TIBETAN:
      return true;
    default:
      return false;
  }
}

std::u32string Romanized(std::u32string_view run) {
  if (run.empty()) return {};
  if (ScriptOf(run.front()) == USCRIPT_CYRILLIC) {
    const bool ukrainian = std::any_of(run.begin(), run.end(), IsUkrainianLetter);
    std::u32string latin = Transliterated(ukrainian ? UkrainianToLatin() : RussianToLatin(), run);
    return AllCapitals(run) ? Capitals(std::move(latin)) : latin;
  }
  // Each script's letters of the word by their own romanisation: Japanese writes kana after
  // kanji in one word. Pinyin's syllables stand apart, from the kana's too.
  std::u32string latin;
  std::size_t start = 0;
  UScriptCode script = ScriptOf(run.front());
  UScriptCode before = USCRIPT_INVALID_CODE;
  for (std::size_t i = 1; i <= run.size(); ++i) {
    const UScriptCode next = i < run.size() ? SegmentScript(run[i], script) : USCRIPT_INVALID_CODE;
    if (next == script) continue;
    const std::u32string part = SegmentRomanized(script, run.substr(start, i - start));
    const bool apart = script == USCRIPT_HAN || before == USCRIPT_HAN;
    if (apart && !part.empty() && !latin.empty() && latin.back() != U' ') latin += U' ';
    latin += part;
    start = i;
    before = std::exchange(script, next);
  }
  return AllCapitals(run) ? Capitals(std::move(latin)) : latin;
}

Romanisation RomanisationOf(char32_t ch) {
  switch (ScriptOf(ch)) {
    case USCRIPT_HAN:
      return Romanisation::kChinese;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
      return Romanisation::kKana;
    default:
      return Romanisation::kOther;
  }
}

std::u32string LatinPlainForm(char32_t ch) {
  const std::u32string one(1, ch);
  std::u32string plain = Transliterated(LatinToAscii(), one);
  return plain == one ? std::u32string() : plain;
}

std::string ScriptName(char32_t ch) {
  const char* name = uscript_getName(ScriptOf(ch));
  return name != nullptr ? name : "Unknown";
}

std::string BlockName(char32_t ch) {
  const char* name = u_getPropertyValueName(UCHAR_BLOCK, ublock_getCode(static_cast<UChar32>(ch)),
                                            U_LONG_PROPERTY_NAME);
  std::string text = name != nullptr ? name : "No_Block";
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

bool IsUnassigned(char32_t ch) {
  return u_charType(static_cast<UChar32>(ch)) == U_UNASSIGNED;
}

std::string CharacterName(char32_t ch) {
  char name[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_charName(static_cast<UChar32>(ch), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return std::string(name, static_cast<std::size_t>(std::min<int32_t>(length, sizeof name)));
}

}  // namespace lumeno::publish
