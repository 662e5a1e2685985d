// A line's cells as they come: decoded, converted and put back at their columns a piece at
// a time, so that a line of any length costs the pieces being laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/chars/cp437_text.h"
#include "publish/chars/diagnostics.h"

namespace lumeno::publish {

// A blank of a line: a space or a tab still to expand.
inline bool IsBlank(const Cell& cell) {
  return cell.tab || cell.byte == ' ';
}

// `cells` without the blanks before and after them.
Cells Trimmed(const Cells& cells);

// One line of text as written, to convert.
struct LineText {
  std::string_view utf8;          // without its line end
  std::uint32_t line = 0;         // from 1
  std::uint32_t firstColumn = 1;  // in characters
};

// Where the characters go and what their conversion changed is said.
struct CellSink {
  Diagnostics& diagnostics;
  const std::string& file;
  std::string_view encoding;
};

// The cells of `text` converted, each character put back at the column a terminal gives
// it (tabs to 8, East Asian wide characters two) where the conversion made the text before
// it longer or shorter, by the blanks before it: columns of a table stay columns. Tabs
// become blanks; trailing blanks go.
class LineCells {
 public:
  LineCells(const LineText& text, const CellSink& sink);

  // Appends the next cells to `out`, at least one; false at the line's end.
  bool Next(Cells& out);

 private:
  void Align(const Cell& cell, Cells& out);
  void Keep(const Cell& cell, Cells& out);
  void Flush(Cells& out);
  bool Convert();

  LineText text_;
  CellSink sink_;
  std::size_t read_ = 0;  // bytes of the line decoded
  std::vector<CharIssue> issues_;
  LineConverter converter_;
  Cells converted_;  // of the piece at hand
  std::size_t used_ = 0;
  // The column each character waiting to be aligned starts at, the first of them `base_`.
  std::vector<std::uint32_t> visual_;
  std::size_t visualBase_ = 0;
  std::size_t visualColumn_ = 0;  // where the next character decoded goes
  std::size_t count_ = 0;         // cells of the line so far, held ones too
  std::size_t padding_ = 0;       // blanks owed before `padded_`
  Cell padded_;
  Cells blanks_;  // blanks that go only if a non-blank follows
  bool blankBefore_ = false;
  std::uint32_t character_ = 0;  // the column of the character last placed
  bool done_ = false;
};

// The cells of one line seen through a window: any cell from the first not yet released
// to the line's end is at hand by its index, fetched as it is asked for.
class CellWindow {
 public:
  // `lead` (blanks, a list's bullet) goes before the line's cells; `line` may be null for a
  // line that is all lead.
  CellWindow(const Cells& lead, LineCells* line)
      : cells_(lead.begin(), lead.end()), line_(line), last_(lead.empty() ? Cell{} : lead.back()) {}
  explicit CellWindow(const Cells& cells) : CellWindow(cells, nullptr) {}

  // Whether the line has a cell at `index`.
  bool Has(std::size_t index);
  const Cell& operator[](std::size_t index) const { return cells_[index - base_ + front_]; }
  // The cells before `index` are needed no more.
  void Release(std::size_t index);
  // The number of cells in the whole line.
  std::size_t Size();
  // A hyphen after the line's last cell, if it has one at `from` or later.
  void HyphenAtEnd(std::size_t from) { hyphenFrom_ = from; }

 private:
  bool Fetch();

  Cells cells_;            // from `front_` on, the cells at hand
  std::size_t front_ = 0;  // released ones before it go once they are many
  std::size_t base_ = 0;   // the index of the cell at `front_`
  LineCells* line_;
  Cells fetched_;
  Cell last_;
  std::size_t hyphenFrom_ = SIZE_MAX;
};

}  // namespace lumeno::publish
