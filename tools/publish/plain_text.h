// Plain text read by its shape: which lines make paragraphs to reflow, and which are laid
// out on purpose (tables, code, verse, rules) and stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "publish/cp437_text.h"
#include "publish/page_flow.h"

namespace lumeno::publish {

// A line's shape as written, in the columns a terminal gives it (tabs to 8, East Asian
// wide characters two): converted text may be longer or shorter.
struct LineShape {
  std::size_t indent = 0;
  std::size_t end = 0;
  std::size_t firstWord = 0;  // its width
  std::size_t words = 0;
  std::size_t textStart = 0;      // after a list marker, where the item's text starts
  std::uint32_t markerStyle = 0;  // alike for the items of one list: "(1)", "1.", "a)"
  bool blank = true;
  bool listItem = false;
  bool laidOut = false;      // a rule, or mostly signs
  bool wideGap = false;      // blanks inside that no sentence's end explains
  bool unequalGaps = false;  // gaps that justification would not leave
  // A first word set apart by a wide gap, as `man` sets an option before its description:
  // where the text after it starts, and whether a later gap is wide too.
  std::size_t secondStart = 0;
  bool firstGapWide = false;
  bool laterGapWide = false;
};
LineShape MeasureLine(std::u32string_view text);

// The column each character of `text` starts at, as MeasureLine counts them.
std::vector<std::uint32_t> VisualColumns(std::u32string_view text);
// `cells`, converted from a line whose characters start at `visual` (cell columns count
// characters from `firstColumn`), with each character put back at its column where the conversion
// made the text before it longer or shorter, by the blanks before it: columns of a table
// stay columns. Tabs become blanks; trailing blanks go.
Cells Aligned(const Cells& cells, const std::vector<std::uint32_t>& visual,
              std::uint32_t firstColumn);

struct TextLine {
  Cells cells;              // converted, tabs expanded, trailing blanks dropped
  LineShape shape;          // of the line as written
  bool pageBreak = false;   // a form feed, with no cells
  bool hyphenated = false;  // ended in a hyphen (U+2010) that was left off, to join the word
};

// A text is hard-wrapped when most of its lines end near one right margin wider than the
// page (65-80 columns, say). Then:
//  - a paragraph is lines of one indent, each ending near the margin but the last (the
//    first line may have an indent of its own, a list item its marker); it reflows;
//  - the indent that most lines of prose share is taken off every line, the indent beyond
//    it kept;
//  - a hyphen that `man` put at a line end joins its word again.
// Otherwise the lines that start at the first column make paragraphs, and every other line
// stays a line of its own.
// In both, a line is laid out, and kept as it is, when it is a rule ("-----"), is mostly
// signs, or has a gap of blanks inside that is not a sentence's end nor justification; a
// list item ("- ", "* ", "1. ", "a) ") starts a paragraph, unless in a wrapped text it
// follows a full line at the paragraph's indent, as a wrapped "(1)" of a sentence does.
class PlainText {
 public:
  explicit PlainText(const std::vector<TextLine>& lines);

  // Lines [first, last) into `flow`.
  void Flow(std::size_t first, std::size_t last, PageFlow& flow) const;

  std::size_t margin() const { return margin_; }
  bool hardWrapped() const { return hardWrapped_; }

 private:
  using Shape = LineShape;

  bool Joins(const Shape& first, const Shape& previous, const Shape& next,
             std::size_t continuation) const;
  std::size_t Shifted(std::size_t indent) const;
  void Paragraph(std::size_t first, std::size_t last, PageFlow& flow) const;

  const std::vector<TextLine>& lines_;
  std::vector<Shape> shapes_;
  std::size_t margin_ = 0;
  bool hardWrapped_ = false;
  std::size_t commonIndent_ = 0;
};

}  // namespace lumeno::publish
