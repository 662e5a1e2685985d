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
};
using Cells = std::vector<Cell>;

// What the conversion could not keep.
enum class Loss {
  kUnshowable,   // shown as "?"
  kInvalidUtf8,  // a malformed byte, shown as "?"
  kMarkDropped,  // an accent that composed with no letter
};
struct CharIssue {
  Loss loss;
  std::uint32_t column;
  char32_t ch;  // for kInvalidUtf8 the byte
};

// Takes a line's cells one by one as the conversion makes them, and what it could not keep.
class CellSink {
 public:
  virtual void Put(const Cell& cell) = 0;
  virtual void Lost(const CharIssue& issue) = 0;

 protected:
  ~CellSink() = default;
};

// `utf8` (one line, any bytes) composed (NFC) and converted: glyphs as they are, typographic
// marks as their plain forms, anything else "?" with an issue. Tabs stay tabs; other control
// characters are unshowable. Columns count characters from `firstColumn`. A letter takes at
// most 30 combining marks; the marks after them have no letter to join.
void ConvertLine(std::string_view utf8, std::uint32_t firstColumn, CellSink& sink);
// The same, gathered.
Cells ConvertLine(std::string_view utf8, std::uint32_t firstColumn, std::vector<CharIssue>& issues);

// The bytes of `cells`, tabs as blanks.
std::string CellBytes(const Cells& cells);

// Command-line texts: converted the same way, issues counted.
std::string ConvertText(std::string_view utf8, std::vector<CharIssue>& issues);

// "U+2603 (☃) shown as \"?\"" and the like.
std::string DescribeIssue(const CharIssue& issue);

}  // namespace lumeno::publish
