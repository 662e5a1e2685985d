// Text converted to code page 437 for the book, each character traced to its column.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::publish {

// A problem in the input, its message already naming the file and line.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One character on its way to a page: a code page 437 byte, or a tab still to expand.
struct Cell {
  std::uint8_t byte = ' ';
  bool tab = false;
  std::uint32_t column = 0;  // of the source character, from 1
  std::uint32_t line = 0;    // from 1
};
using Cells = std::vector<Cell>;

// What the conversion could not keep as written.
enum class Loss {
  kTransliterated,  // a letter of another script, put in Latin letters with its word
  kUnshowable,      // shown as "?"
  kInvalidByte,     // a byte that the file's encoding does not allow, shown as "?"
  kMarkDropped,     // an accent that composed with no letter
  kInvisible,       // a format character (a direction control, a zero-width space): dropped
  kSurrogate,       // half of a UTF-16 pair without the other: "?"
};
struct CharIssue {
  Loss loss;
  std::uint32_t line;
  std::uint32_t column;
  char32_t ch;  // for kInvalidByte the byte
  // A sign of no script of its own romanised with its word (the kana length mark): the
  // word's first letter, whose script it takes.
  char32_t word = 0;
};

// `utf8` (one line, any bytes) composed (NFC) and converted: glyphs as they are, the words
// of other scripts romanised, marks and signs as their plain forms, anything else "?" with
// an issue. Tabs stay tabs; other control characters are unshowable. Columns count
// characters from `firstColumn`.
Cells ConvertLine(std::string_view utf8, std::uint32_t line, std::uint32_t firstColumn,
                  std::vector<CharIssue>& issues);

// The same as it comes, piece by piece: a line of any length costs the piece at hand.
class LineConverter {
 public:
  LineConverter(std::uint32_t line, std::uint32_t firstColumn, std::vector<CharIssue>& issues);
  // The line's next characters, `last` with its end: the cells of what they settle go to
  // `out`; a letter whose marks or a word whose letters may go on waits for the next piece.
  void Feed(std::u32string_view more, bool last, Cells& out);
  // The column of the first character still waiting.
  std::uint32_t NextColumn() const { return next_; }

 private:
  void Word(const std::u32string& word, std::uint32_t column);
  void Push(std::uint8_t byte, std::uint32_t column, bool tab = false);
  void Append(char32_t ch, std::uint32_t column);

  std::uint32_t line_;
  std::uint32_t next_;  // the column of the first character waiting
  std::vector<CharIssue>& issues_;
  std::u32string waiting_;
  Cells* out_ = nullptr;
  std::size_t pushed_ = 0;
  bool lastAlphanumeric_ = false;
  bool spaceOwed_ = false;  // after a romanised word of a script written without spaces
};

// The bytes of `cells`, tabs as blanks.
std::string CellBytes(const Cells& cells);

// Command-line texts: converted the same way, issues counted.
std::string ConvertText(std::string_view utf8, std::vector<CharIssue>& issues);

// What happened at one place: "character U+2603 (☃) SNOWMAN has no form in code page 437;
// shown as \"?\"", "U+0416 (Ж) CYRILLIC CAPITAL LETTER ZHE transliterated as \"ZH\"".
// `encoding` names the file's encoding for invalid bytes.
std::string DescribeIssue(const CharIssue& issue, std::string_view encoding = "UTF-8");
// The same change wherever it happens, once for all places: every letter of a script is
// one change, as is every invalid byte.
std::string IssueGroup(const CharIssue& issue);
std::string DescribeIssueGroup(const CharIssue& first, std::string_view encoding = "UTF-8");
// Whether the issue's group is of characters that Unicode puts together (a block, the
// controls, the unassigned code points) rather than of one script or one kind of change.
bool GroupedByBlock(const CharIssue& issue);

}  // namespace lumeno::publish
