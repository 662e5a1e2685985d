// Letters that code page 437 lacks, in Latin letters, through ICU's transforms and
// character data.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::publish {

// A letter or sign of a script other than Latin (Cyrillic, Greek, Han, Hiragana, Arabic...):
// romanised together with the letters of its word, not one by one.
bool IsOtherScript(char32_t ch);
// A combining mark or a sign that belongs to the letters before it (the kana length mark).
bool JoinsRun(char32_t ch);
// Scripts written without spaces between words, whose romanisation needs them.
bool WrittenWithoutSpaces(char32_t ch);

// `run`, the letters of one word in another script, in Latin letters (accented ones
// included, for the caller to render); Russian and Ukrainian after BGN/PCGN, Han characters
// as Chinese in pinyin (kanji too: their Japanese readings need a dictionary), kana in
// Hepburn with a circumflex for a long vowel, the others as ICU's Any-Latin has them; a
// word in capitals in capitals. As it is where ICU has nothing.
std::u32string Romanized(std::u32string_view run);

// How the letters of `ch`'s script are romanised where messages say so.
enum class Romanisation { kChinese, kKana, kOther };
Romanisation RomanisationOf(char32_t ch);

// A Latin letter or sign in plain Latin letters: "L" for "Ł", "oe" for "œ", "(C)" for "©";
// empty when ICU gives none.
std::u32string LatinPlainForm(char32_t ch);

// "Cyrillic", "Han": the name of the script of `ch`.
std::string ScriptName(char32_t ch);
// "Miscellaneous Symbols": the name of the Unicode block of `ch`, "No Block" outside them.
std::string BlockName(char32_t ch);
// Whether Unicode assigns no character to `ch`.
bool IsUnassigned(char32_t ch);
// "CYRILLIC CAPITAL LETTER ZHE"; empty where Unicode gives no name.
std::string CharacterName(char32_t ch);

}  // namespace lumeno::publish
