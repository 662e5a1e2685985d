/*
 * Turns a line of code points into code page 437 cells and words the changes it made on the way.
 * LineConverter::Feed cuts the text into runs, each a character with its marks or a word of
 * another script, and holds back a run that touches the end of a piece until more text settles it.
 * Runs reach Append directly or through Word, and Push writes every cell with its source column.
 * Changes collect in the caller's vector of CharIssue, which the describing functions read later.
 * IssueGroup and DescribeIssueGroup must tell the kinds of issue apart in the same way, or a
 * group's text will not fit its members.
 */
#include "publish/chars/cp437_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/cp437.h"
#include "core/utf8.h"
#include "publish/chars/plain_forms.h"
#include "publish/chars/transliteration.h"
#include "publish/chars/utf8.h"

namespace lumeno::publish {
namespace {

// These bound what Feed can hold back: a run is at most 31 code points (the letter and 30 marks)
// and a piece of a word at most 256, so a line of endless marks or letters still moves on.
constexpr std::size_t kMarksPerLetter = 30;
constexpr std::size_t kLongestWord = 256;

// Values from kInvalidByte up stand for bytes, not code points: they count as starters without a
// property lookup, so no run takes one in as a mark. Below U+0300 every combining class is 0,
// which spares the lookup for Latin text.
bool IsStarter(char32_t ch) {
  if (ch < 0x300 || ch >= kInvalidByte) return true;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->combining_class == 0;
}

// The composed form of one starter and the marks after it.
std::u32string Composed(std::u32string_view run) {
  std::string utf8;
  for (const char32_t ch : run) AppendUtf8(utf8, ch);
  utf8proc_uint8_t* raw = nullptr;
  // UTF8PROC_STABLE keeps apart the pairs that Unicode excludes from composition; without it the
  // result would not be NFC.
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &raw,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // utf8proc_map allocates its result with malloc, hence free. The owner is set up before the
  // length is tested, so both returns release the buffer.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(raw, &std::free);
  // utf8proc refuses a surrogate written as UTF-8, for one. Handing the run back unchanged lets
  // Append see the surrogate and report it.
  if (length < 0) return std::u32string(run);
  return DecodeUtf8Leniently(
      std::string_view(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length)));
}

// The range tests come first, so IsOtherScript is asked neither about ASCII nor about the values
// that stand for invalid bytes.
bool InOtherScript(char32_t ch) {
  return ch < kInvalidByte && ch >= 0x80 && IsOtherScript(ch);
}

// The controls that reorder text for display: dropped, the text shows in stored order.
bool IsDirectionControl(char32_t ch) {
  return ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) ||
         (ch >= 0x2066 && ch <= 0x2069);
}

// At least four digits, as code points are usually written: 0x41 gives "0041", 0x1F600 gives
// "1F600".
std::string Hex(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(ch));
  return text;
}

bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// The kana length mark and its halfwidth form.
bool IsLengthMark(char32_t ch) {
  return ch == 0x30FC || ch == 0xFF70;
}

// How a script's letters were romanised, where it is not what a reader would expect.
std::string RomanisationNote(char32_t letter) {
  switch (RomanisationOf(letter)) {
    case Romanisation::kChinese:
      return " as Chinese, in pinyin without tone marks (Japanese kanji too: their readings "
             "need a dictionary)";
    case Romanisation::kKana:
      return " (Hepburn, a long vowel with a circumflex)";
    case Romanisation::kOther:
      break;
  }
  return {};
}

// Tells Word whether a romanised word would run into the text before it. The range 0x80 to 0xA5 is
// where code page 437 has its accented Latin letters.
bool IsAlphanumeric(const Cell& cell) {
  const std::uint8_t b = cell.byte;
  return !cell.tab && ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                       (b >= 0x80 && b <= 0xA5));
}

}  // namespace

// Only a reference to `issues` is kept, so the vector must outlive the converter.
LineConverter::LineConverter(std::uint32_t line, std::uint32_t firstColumn,
                             std::vector<CharIssue>& issues)
    : line_(line), next_(firstColumn), issues_(issues) {}

void LineConverter::Feed(std::u32string_view more, bool last, Cells& out) {
  out_ = &out;
  // Only what waits from the piece before is copied.
  if (!waiting_.empty()) waiting_.append(more);
  // The view may point into waiting_ itself, so waiting_ must stay untouched until the loop is
  // done with it.
  const std::u32string_view text = waiting_.empty() ? more : std::u32string_view(waiting_);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto column = static_cast<std::uint32_t>(next_ + i);
    if (InOtherScript(text[i])) {
      std::size_t end = i + 1;
      // A word of another script is romanised whole; a long one goes in pieces.
      while (end < text.size() && text[end] < kInvalidByte && end - i < kLongestWord &&
             (InOtherScript(text[end]) || JoinsRun(text[end]) || !IsStarter(text[end]))) {
        ++end;
      }
      // A word that ends with the piece is left whole in waiting_ and scanned again from its first
      // letter next time; romanising half of it could give other letters than the whole. An empty
      // last piece is enough to settle it.
      if (end == text.size() && !last) break;  // the word may go on
      // Every cell and issue of the word gets the column of its first letter, since romanised
      // letters do not match the source letters one to one.
      Word(Composed(text.substr(i, end - i)), column);
      i = end;
      continue;
    }
    // A run: one character and the combining marks that follow it, composed together; a
    // letter takes so many marks, and those after them have no letter to join.
    std::size_t end = i + 1;
    while (end < text.size() && !IsStarter(text[end]) && end - i <= kMarksPerLetter) ++end;
    // Even a plain "e" waits here: if the next piece begins with U+0301, the two must still become
    // "é".
    if (end == text.size() && !last) break;  // more marks may follow
    // Only a lone ASCII character skips composing, because composing can change other single
    // characters: U+212B becomes U+00C5.
    if (end == i + 1 && text[i] < 0x80) {
      Append(text[i], column);
    } else {
      const std::u32string run = Composed(text.substr(i, end - i));
      // The column is clamped to the run because composing can also lengthen it: U+2ADC alone
      // becomes U+2ADD and U+0338, and min(1, 0) keeps both at the one source column.
      for (std::size_t k = 0; k < run.size(); ++k) {
        // Marks that stayed apart keep their own columns.
        const std::uint32_t at =
            k == 0 ? column : static_cast<std::uint32_t>(column + std::min(k, end - i - 1));
        Append(run[k], at);
      }
    }
    i = end;
  }
  // Columns count source characters, not cells, so next_ moves on by what was consumed and ends at
  // the first character still waiting.
  next_ += static_cast<std::uint32_t>(i);
  // The rest is copied to a new string before the assignment, as `text` may be a view of the very
  // string being replaced.
  waiting_ = std::u32string(text.substr(i));
  out_ = nullptr;
}

// A word of another script: kept where code page 437 has all its letters (a Greek "π"),
// romanised as a whole otherwise.
void LineConverter::Word(const std::u32string& word, std::uint32_t column) {
  // Append is used here rather than Push, so that these letters settle an owed blank and are
  // rendered like any others.
  if (std::all_of(word.begin(), word.end(),
                  [](char32_t ch) { return UnicodeToCp437(ch).has_value(); })) {
    for (const char32_t ch : word) Append(ch, column);
    return;
  }
  // The word is romanised in one call so that its letters can depend on their neighbours.
  const std::u32string latin = Romanized(word);
  if (latin == word) {  // ICU romanises nothing of this script
    for (const char32_t ch : word) {
      issues_.push_back({Loss::kUnshowable, line_, column, ch});
      Push('?', column);
    }
    return;
  }
  // Tracks the latest letter that has a script of its own. A sign without one stores that letter
  // in its issue, so IssueGroup counts it under the same script: the length mark in "カー" is filed
  // with "カ".
  char32_t letter = word.front();
  const std::size_t firstIssue = issues_.size();
  for (const char32_t ch : word) {
    const bool ownScript = IsOtherScript(ch);
    if (ownScript) letter = ch;
    issues_.push_back({Loss::kTransliterated, line_, column, ch, ownScript ? U'\0' : letter});
  }
  // A script written without spaces gives no blank between its words and Latin text, so in "3月"
  // one is put between the digit and the romanised word. No issue is recorded for it.
  const bool spaced = WrittenWithoutSpaces(word.front());
  if (spaced && lastAlphanumeric_) Push(' ', column);
  // Taken after the blank above, so that only cells of the word itself count when a blank after it
  // is decided on.
  const std::size_t start = pushed_;
  // Composing first joins accents to their letters where a joined form exists; marks still
  // standing alone afterwards are skipped below.
  for (const char32_t ch : Composed(latin)) {
    if (InOtherScript(ch)) {
      // A letter that the romanisation left as it was (a Coptic one in a Greek word) is
      // shown as "?", and counted so, not as transliterated too.
      const auto kept = std::find_if(issues_.begin() + static_cast<std::ptrdiff_t>(firstIssue),
                                     issues_.end(), [&](const CharIssue& issue) {
                                       return issue.loss == Loss::kTransliterated && issue.ch == ch;
                                     });
      // An issue turned to kUnshowable no longer matches the search, so a letter left over twice
      // turns two issues. A letter that was not in the source word gets an issue of its own.
      if (kept != issues_.end()) {
        *kept = {Loss::kUnshowable, line_, column, ch};
      } else {
        issues_.push_back({Loss::kUnshowable, line_, column, ch});
      }
      Push('?', column);
    } else if (IsStarter(ch)) {  // accents the page cannot show are the romanisation's
      Append(ch, column);
    }
  }
  // The blank is only owed, as what follows decides whether it is needed: Append puts it before an
  // ASCII letter or digit, but not before a comma, and a line that ends here gets none.
  spaceOwed_ = spaced && pushed_ > start;
}

// Every cell goes through here, which keeps pushed_ and lastAlphanumeric_ in step with the output.
// out_ is set only while Feed runs.
void LineConverter::Push(std::uint8_t byte, std::uint32_t column, bool tab) {
  const Cell cell{byte, tab, column, line_};
  out_->push_back(cell);
  ++pushed_;
  lastAlphanumeric_ = IsAlphanumeric(cell);
}

void LineConverter::Append(char32_t ch, std::uint32_t column) {
  if (spaceOwed_) {
    spaceOwed_ = false;
    // The debt is cleared whatever comes next. The range test must precede isalnum, which is
    // undefined for values beyond an unsigned char.
    if (ch < 0x80 && std::isalnum(static_cast<int>(ch))) Push(' ', column);
  }
  if (ch == U'\t') {
    Push(' ', column, true);
    return;
  }
  // Subtracting the base gives the byte back: kInvalidByte + 0xE9 is recorded as 0xE9.
  if (ch >= kInvalidByte) {
    issues_.push_back({Loss::kInvalidByte, line_, column, ch - kInvalidByte});
    Push('?', column);
    return;
  }
  if (IsSurrogate(ch)) {
    issues_.push_back({Loss::kSurrogate, line_, column, ch});
    Push('?', column);
    return;
  }
  const Cp437Form form = RenderInCp437(ch);
  if (form.rendering == Rendering::kUnshowable) {
    issues_.push_back({Loss::kUnshowable, line_, column, ch});
  } else if (form.rendering == Rendering::kMarkLost) {
    issues_.push_back({Loss::kMarkDropped, line_, column, ch});
  } else if (form.rendering == Rendering::kInvisible) {
    issues_.push_back({Loss::kInvisible, line_, column, ch});
  }
  // One character may give several bytes, all with its column, but it adds at most one issue.
  for (const char byte : form.bytes) Push(static_cast<std::uint8_t>(byte), column);
}

// The whole line is fed as its last piece, so nothing is left waiting when the temporary converter
// goes.
Cells ConvertLine(std::string_view utf8, std::uint32_t line, std::uint32_t firstColumn,
                  std::vector<CharIssue>& issues) {
  Cells cells;
  LineConverter(line, firstColumn, issues).Feed(DecodeUtf8Leniently(utf8), true, cells);
  return cells;
}

std::string CellBytes(const Cells& cells) {
  std::string out;
  out.reserve(cells.size());
  for (const Cell& cell : cells) out += static_cast<char>(cell.byte);
  return out;
}

std::string ConvertText(std::string_view utf8, std::vector<CharIssue>& issues) {
  return CellBytes(ConvertLine(utf8, 0, 1, issues));
}

std::string DescribeIssue(const CharIssue& issue, std::string_view encoding) {
  switch (issue.loss) {
    case Loss::kInvalidByte: {
      char text[32];
      std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(issue.ch));
      return std::string(text) + " is not valid " + std::string(encoding) + "; shown as \"?\"";
    }
    case Loss::kMarkDropped:
      return "combining mark " + DescribeCodePoint(issue.ch) + " has no letter to join; dropped";
    case Loss::kSurrogate: {
      // Surrogates lie between U+D800 and U+DFFF, so their UTF-8 pattern has three bytes: U+D800
      // gives 0xED 0xA0 0x80.
      std::string bytes;
      AppendUtf8(bytes, issue.ch);
      char text[64];
      std::snprintf(text, sizeof text, "bytes 0x%02X 0x%02X 0x%02X write the surrogate U+%04X",
                    static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
                    static_cast<unsigned char>(bytes[2]), static_cast<unsigned>(issue.ch));
      return std::string(text) + ", half of a UTF-16 pair, which is not valid " +
             std::string(encoding) + "; shown as \"?\"";
    }
    case Loss::kInvisible:
      if (IsDirectionControl(issue.ch)) {
        return "direction control " + DescribeCodePoint(issue.ch) +
               " dropped; the text around it shows in the order it is written";
      }
      return "invisible character " + DescribeCodePoint(issue.ch) + " dropped";
    case Loss::kTransliterated: {
      // Must come before the test of issue.word: a length mark can carry a word too and would get
      // the vaguer text.
      if (IsLengthMark(issue.ch)) {
        return DescribeCodePoint(issue.ch) + " makes the vowel before it long: a circumflex on it";
      }
      if (issue.word != 0) {
        return DescribeCodePoint(issue.ch) + " transliterated with the letter before it";
      }
      // Goes through the same steps as Word (romanise, compose, skip loose marks, render) but for
      // this letter alone, so the text can differ from what its word became on the page.
      std::string shown;
      for (const char32_t ch : Composed(Romanized(std::u32string(1, issue.ch)))) {
        if (IsStarter(ch)) shown += RenderInCp437(ch).bytes;
      }
      return DescribeCodePoint(issue.ch) + " transliterated as \"" + Cp437ToUtf8(shown) + "\"";
    }
    case Loss::kUnshowable:
      break;
  }
  return "character " + DescribeCodePoint(issue.ch) +
         " has no form in code page 437; shown as \"?\"";
}

// The key decides which issues are reported as one change. The prefixes keep apart groups that
// share a name, such as "block X" and "marks X".
std::string IssueGroup(const CharIssue& issue) {
  switch (issue.loss) {
    case Loss::kTransliterated:
      return "script " + ScriptName(issue.word != 0 ? issue.word : issue.ch);
    case Loss::kInvalidByte:
      return "invalid";
    case Loss::kInvisible:
      return "invisible";
    case Loss::kSurrogate:
      return "surrogates";
    case Loss::kUnshowable:
      // The letters of a script that ICU cannot romanise are one change, the signs of one
      // block another: a text of every character is a few hundred changes.
      if (InOtherScript(issue.ch)) return "no romanisation " + ScriptName(issue.ch);
      if (IsControl(issue.ch)) return "controls";
      if (IsUnassigned(issue.ch)) return "unassigned";
      return "block " + BlockName(issue.ch);
    case Loss::kMarkDropped:
      break;
  }
  return "marks " + BlockName(issue.ch);
}

// WarnIssues passes this on as textWhenOne. It is true for the controls and the unassigned code
// points as well, and must follow the branches of IssueGroup.
bool GroupedByBlock(const CharIssue& issue) {
  return issue.loss == Loss::kMarkDropped ||
         (issue.loss == Loss::kUnshowable && !InOtherScript(issue.ch));
}

// Diagnostics keeps this text from the first warning of a group only, so "the first" means the
// first to arrive.
std::string DescribeIssueGroup(const CharIssue& first, std::string_view encoding) {
  switch (first.loss) {
    case Loss::kTransliterated: {
      const char32_t letter = first.word != 0 ? first.word : first.ch;
      return ScriptName(letter) + " letters transliterated to Latin letters" +
             RomanisationNote(letter) + ", the first " + DescribeIssue(first, encoding);
    }
    case Loss::kInvalidByte: {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(first.ch));
      std::string text = "bytes that are not valid " + std::string(encoding) +
                         " shown as \"?\", the first " + byte;
      if (encoding == "UTF-8")
        text += "; if the file is in another encoding, name it with --encoding";
      return text;
    }
    case Loss::kUnshowable:
      if (InOtherScript(first.ch)) {
        return ScriptName(first.ch) + " letters have no romanisation; shown as \"?\", the first " +
               DescribeCodePoint(first.ch);
      }
      if (IsControl(first.ch)) {
        return "control characters shown as \"?\", the first " + DescribeCodePoint(first.ch);
      }
      if (IsUnassigned(first.ch)) {
        return "code points that Unicode assigns no character shown as \"?\", the first " +
               DescribeCodePoint(first.ch);
      }
      return "characters of the block " + BlockName(first.ch) +
             " have no form in code page 437; shown as \"?\", the first " +
             DescribeCodePoint(first.ch);
    case Loss::kSurrogate:
      // A surrogate is no character by itself, so only its number is given.
      return "halves of UTF-16 pairs written as UTF-8 would write them, not valid " +
             std::string(encoding) + ", shown as \"?\", the first U+" + Hex(first.ch);
    case Loss::kInvisible:
      return "invisible characters dropped (direction controls, zero-width spaces and the "
             "like: the text shows in the order it is written), the first " +
             DescribeCodePoint(first.ch);
    case Loss::kMarkDropped:
      return "combining marks of the block " + BlockName(first.ch) +
             " have no letter to join; dropped, the first " + DescribeCodePoint(first.ch);
  }
  // Each enumerator returned above; this covers a value outside the enumeration.
  return DescribeIssue(first, encoding);
}

}  // namespace lumeno::publish
