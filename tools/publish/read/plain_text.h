// Plain text read by its shape: which lines make paragraphs to reflow, and which are laid
// out on purpose (tables, code, verse, rules) and stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/chars/cp437_text.h"
#include "publish/layout/line_cells.h"
#include "publish/layout/page_flow.h"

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
  bool tagged = false;       // a list item whose marker is a word set apart, as man sets options
  bool laidOut = false;      // a rule, or mostly signs
  bool rule = false;         // one sign over and over: "-----", "*****"
  bool wordy = false;        // letters and digits more than signs
  bool wideGap = false;      // blanks inside that no sentence's end explains
  bool unequalGaps = false;  // gaps that justification would not leave
  // A first word set apart by a wide gap, as `man` sets an option before its description:
  // where the text after it starts, and whether a later gap is wide too.
  std::size_t secondStart = 0;
  bool firstGapWide = false;
  bool laterGapWide = false;
  bool laterGapsEven = true;  // the gaps after the first one are as justification leaves them
  char32_t lead = 0;          // the first character
  char32_t first = 0;         // the first character of the text, after a list marker
  char32_t last = 0;          // the last character
  bool command = false;       // a shell's: after a "$" prompt, or going on after a "\"
  bool goesOn = false;        // ends in a lone "\": the next line is the same command's
};
LineShape MeasureLine(std::u32string_view text);
// The same of a line in UTF-8, decoded a piece at a time.
LineShape MeasureLine(std::string_view utf8);

// A line's shape measured as its characters come.
class ShapeMeter {
 public:
  void Add(std::u32string_view text);
  LineShape Finish();

 private:
  // Enough characters to tell any list marker: "(iii) ", "12.  ".
  static constexpr std::size_t kHead = 16;

  void Resolve();
  void Take(char32_t ch);

  LineShape shape_;
  std::u32string head_;  // the first characters after the indent, until they are enough
  bool resolved_ = false;
  std::size_t marker_ = 0;  // its length in the characters told by, blanks after it too
  std::uint32_t markerStyle_ = 0;
  std::size_t firstIndex_ = 0;
  bool textStarted_ = false;
  std::size_t index_ = 0;   // of the next character
  std::size_t column_ = 0;  // where the next character goes
  std::size_t nonBlank_ = 0;
  std::size_t alphanumeric_ = 0;
  bool sameChar_ = true;
  char32_t firstChar_ = 0;
  std::size_t minGap_ = SIZE_MAX;
  std::size_t maxGap_ = 0;
  std::size_t laterMinGap_ = SIZE_MAX;  // of the gaps after the first
  std::size_t laterMaxGap_ = 0;
  std::size_t wordStart_ = 0;  // the column of the last word
  char32_t before_ = 0;        // the last character before the blanks
};

struct TextLine {
  LineText text;            // converted when it is laid out, a piece at a time
  LineShape shape;          // of the line as written
  bool hyphenated = false;  // ended in a hyphen (U+2010) that was left off, to join the word
};

// What the whole text's shape says, found in passes over its lines before any of them is
// laid out, each pass keeping counts only.
struct TextFacts {
  std::size_t margin = 0;  // 0 when too few lines say
  bool hardWrapped = false;
  std::size_t commonIndent = 0;
  // Of a hard-wrapped text, for each block (lines between blank lines and page breaks):
  // whether it was wrapped at the margin, a line of its prose being wider than the page.
  std::vector<bool> wrappedBlocks;
};

// First pass: every line's shape.
class MarginCount {
 public:
  void Add(const LineShape& shape);
  TextFacts Facts() const;

 private:
  static constexpr std::size_t kLongest = 1024;  // ends past it count as this
  static constexpr std::size_t kFewestGoingOn = 8;
  std::vector<std::size_t> ends_ = std::vector<std::size_t>(kLongest + 1, 0);
  std::size_t lines_ = 0;
  // The ends of the lines that the next line goes on from.
  std::vector<std::size_t> goesOnEnds_ = std::vector<std::size_t>(kLongest + 1, 0);
  std::size_t goesOnLines_ = 0;
  bool counted_ = false;  // the line before was counted among the prose
  std::size_t previousEnd_ = 0;
  std::size_t previousIndent_ = 0;
};

// A line's shape made final once the next line's shape (none at the end; a blank one
// before a page break) and the margin are known: a tagged paragraph's first line,
// justification.
// A line that goes on after a backslash makes the next one a command too.
void Settle(LineShape& shape, LineShape* next, const TextFacts& facts);

// Second pass, of a hard-wrapped text: every line's settled shape.
class IndentCount {
 public:
  void Add(const LineShape& shape);
  std::size_t CommonIndent() const;

 private:
  static constexpr std::size_t kDeepest = 1024;
  std::vector<std::size_t> indents_ = std::vector<std::size_t>(kDeepest + 1, 0);
  std::size_t lines_ = 0;
};

// Second pass too: which blocks are wrapped (see TextFacts).
class BlockCount {
 public:
  void Add(const LineShape& shape);
  std::vector<bool> Wrapped() && { return std::move(wrapped_); }

 private:
  std::vector<bool> wrapped_;
  bool inBlock_ = false;
};

// Where the laid-out text goes: the page flow of the part being made, and what a page
// break does (starts a page, or with --split a chapter).
class LayoutTarget {
 public:
  virtual PageFlow& Flow() = 0;
  virtual void PageBreak() = 0;

 protected:
  ~LayoutTarget() = default;
};

// A text hard-wrapped when many of its lines end near one right margin wider than the
// page (65-80 columns, say). Then the indent that the prose shares is taken off every
// line, the indent beyond it kept, and a line alone further out than it (a man page's
// section) is a heading, underlined; a paragraph is lines of one indent, each ending where
// the next word would not have fitted but the last (the first line may have an indent of
// its own, or be further in than the rest; a list item has its marker, an option its tag
// set apart by a wide gap as `man` sets it), and a hyphen that `man` put at a line end
// joins its word again. In a block (lines between blank lines) wrapped at the margin, a
// line of its prose being wider than the page, a line as full as hand-wrapped lines get
// goes on too, and so does a short one that breaks a sentence before a small letter; a
// short first line without a sentence's sign before a capital is a heading of its own.
// Otherwise the lines that start at the first column make paragraphs, and every other line
// stays a line of its own.
// A box drawn with one sign ("*****" over and under "*  text  *" lines, as licences set a
// notice) too wide for the page is drawn again at its width, its text reflowed inside; so
// is a grid drawn with box lines, its columns narrowed and their text wrapped in them.
// In both, a line is laid out, and kept as it is, when it is a rule ("-----"), is mostly
// signs, has a gap of blanks inside that is not a sentence's end nor justification, or is
// a shell command ("$ ..." and the lines after a backslash); a list item ("- ", "* ",
// "1. ", "a) ", and bullets such as a triangle or a dash) starts a paragraph, unless in a
// wrapped text it follows a full line at the paragraph's indent, as a wrapped "(1)" of a
// sentence does.
// Lines come one by one and go out two lines later, once the lines after them say how they
// join: a text of any length costs a few of its lines (a box, up to 200 of them).
class PlainTextLayout {
 public:
  // The lines' cells and warnings go through `sink`.
  PlainTextLayout(const TextFacts& facts, LayoutTarget& target, const CellSink& sink)
      : facts_(facts), target_(target), sink_(sink) {}

  void Add(TextLine line);
  void PageBreak();
  void Finish();  // the lines still held go out

 private:
  struct Held {
    TextLine line;
    bool pageBreak = false;
  };

  void Settled(Held item, const LineShape* next);
  void Lay(Held item, const LineShape* next);
  void FlushBox(const LineShape* next);
  void LayOutBox(const std::vector<Held>& box);
  bool LayOutGrid(const std::vector<Held>& grid);
  void EnterBlock(const LineShape& shape);
  bool Joins(const LineShape& previous, const LineShape& next) const;
  std::size_t Shifted(std::size_t indent) const;
  bool IsHeading(const LineShape& shape, const LineShape* next) const;
  void Heading(const TextLine& line);
  void Open(const TextLine& line, const LineShape* next);
  void Words(CellWindow& cells, std::size_t from, bool hyphenated);
  void Close();

  TextFacts facts_;
  LayoutTarget& target_;
  CellSink sink_;
  std::vector<Held> held_;  // at most two, the last not settled yet
  std::vector<Held> box_;   // the lines of a box drawn with a sign, from its top on
  char32_t boxSign_ = 0;
  std::size_t block_ = 0;  // blocks begun
  bool inBlock_ = false;
  bool wrapped_ = false;   // the block at hand was wrapped at the margin
  bool open_ = false;      // a paragraph is being filled
  std::size_t lines_ = 0;  // in it so far
  LineShape first_;        // of the open paragraph
  LineShape previous_;     // its last line
  std::size_t continuation_ = 0;
  Cells joined_;  // the word before a line-end hyphen, waiting for the rest of it
};

}  // namespace lumeno::publish
