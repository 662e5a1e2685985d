#include "publish/read/plain_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "book/record_layout.h"
#include "publish/chars/utf8.h"
#include "publish/layout/block_layout.h"
#include "publish/layout/table_layout.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
// A text whose margin lies past this is not wrapped at all: its lines are paragraphs.
constexpr std::size_t kWidestWrap = 100;
constexpr std::size_t kWidestJustifiedGap = 4;
// After a tag set apart, the gaps of a justified line are one or two blanks, rarely three.
constexpr std::size_t kWidestTaggedGap = 3;
constexpr std::size_t kShapePiece = 4096;  // bytes decoded at a time
constexpr std::size_t kLongestBox = 200;   // lines held to draw a box again

bool IsBlankChar(char32_t ch) {
  return ch == U' ' || ch == U'\t' || ch == 0xA0 || ch == 0x3000;
}

bool IsAlphanumeric(char32_t ch) {
  if (ch < 0x80) return std::isalnum(static_cast<int>(ch)) != 0;
  if (ch > 0x10FFFF) return false;
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(ch));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
         category == UTF8PROC_CATEGORY_LT || category == UTF8PROC_CATEGORY_LM ||
         category == UTF8PROC_CATEGORY_LO || category == UTF8PROC_CATEGORY_ND ||
         category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC;
}

bool IsRuleChar(char32_t ch) {
  constexpr std::u32string_view kRules = U"-=_*~#+.:<>/\\|^";
  return kRules.find(ch) != std::u32string_view::npos ||
         (ch >= 0x2500 && ch <= 0x259F);  // box drawing, blocks and shades
}

// A sentence's end, after which prose may have two blanks.
bool EndsSentence(char32_t ch) {
  constexpr std::u32string_view kEnds = U".?!:;)\"'";
  return kEnds.find(ch) != std::u32string_view::npos;
}

std::size_t Width(char32_t ch) {
  if (ch > 0x10FFFF) return 1;  // a byte that is no character
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

bool IsDigit(char32_t ch) {
  return ch >= '0' && ch <= '9';
}
bool IsLetter(char32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The usual bullets: ASCII ones, dots, squares, triangles and the en dash.
bool IsBullet(char32_t ch) {
  constexpr std::u32string_view kBullets =
      U"-*+\u2022\u00B7\u25AA\u25CF\u25BA\u25B8\u2023\u25E6\u25A0\u2013";
  return kBullets.find(ch) != std::u32string_view::npos;
}

bool IsUpper(char32_t ch) {
  if (ch < 0x80) return ch >= 'A' && ch <= 'Z';
  return ch <= 0x10FFFF &&
         utf8proc_category(static_cast<utf8proc_int32_t>(ch)) == UTF8PROC_CATEGORY_LU;
}

bool IsLower(char32_t ch) {
  if (ch < 0x80) return ch >= 'a' && ch <= 'z';
  return ch <= 0x10FFFF &&
         utf8proc_category(static_cast<utf8proc_int32_t>(ch)) == UTF8PROC_CATEGORY_LL;
}

// The length of a list marker at `at` with the blanks after it ("- ", "* ", "1. ", "(a) ",
// "iv) ", or a number set apart by two blanks: "1   "), 0 when none.
std::size_t ListMarker(std::u32string_view text, std::size_t at) {
  const auto ch = [&](std::size_t k) -> char32_t { return k < text.size() ? text[k] : U' '; };
  std::size_t k = at;
  const char32_t first = ch(k);
  if (IsBullet(first)) {
    ++k;
  } else {
    const bool open = first == '(';
    if (open) ++k;
    const std::size_t start = k;
    while (k - start < 3 && IsDigit(ch(k))) ++k;
    if (k > start && !open && IsBlankChar(ch(k)) && IsBlankChar(ch(k + 1)) && k + 2 < text.size()) {
      while (k < text.size() && IsBlankChar(text[k])) ++k;
      return k - at;
    }
    if (k == start) {
      constexpr std::u32string_view kRoman = U"ivxIVX";
      while (k - start < 5 && kRoman.find(ch(k)) != std::u32string_view::npos) ++k;
      if (k == start && IsLetter(ch(k))) ++k;
      // A lone letter or numeral wants a bracket: "a)", "(iv)"; "I." is a word.
      if (k == start || ch(k) != ')') return 0;
    }
    if (ch(k) != ')' && (open || ch(k) != '.')) return 0;
    ++k;
  }
  if (k >= text.size() || !IsBlankChar(text[k])) return 0;
  while (k < text.size() && IsBlankChar(text[k])) ++k;
  return k - at;
}

// The style of a list marker, the same for the items of one list: "(1)", "1.", "a)", "-".
std::uint32_t MarkerStyle(std::u32string_view marker) {
  std::uint32_t style = 0;
  char32_t last = 0;
  for (const char32_t ch : marker) {
    if (IsBlankChar(ch)) break;
    const char32_t kind = IsDigit(ch) ? U'1' : IsLetter(ch) ? U'a' : ch;
    if (kind == last) continue;
    last = kind;
    style = style * 131 + static_cast<std::uint32_t>(kind);
  }
  return style;
}

// The sign a box is drawn with, when the line is one of a box's: its top or bottom rule, or
// a line of text between two sides.
char32_t BoxSign(const LineShape& shape) {
  constexpr std::u32string_view kSides = U"*#|\u2502\u2551";
  if (shape.blank || shape.end > kWidestWrap ||
      kSides.find(shape.lead) == std::u32string_view::npos) {
    return 0;
  }
  return shape.rule || (shape.last == shape.lead && shape.words >= 2) ? shape.lead : 0;
}

// A grid drawn with box lines ("┌───┬───┐" over "│ a │ b │" rows) is held as a box of
// its own, told apart by this sign.
constexpr char32_t kGridSign = 0x253C;  // ┼

bool IsGridLine(const LineShape& shape) {
  constexpr std::u32string_view kLeft =
      U"+|\u250C\u251C\u2514\u2502\u2554\u2560\u255A\u2551\u2552\u2553"
      U"\u255E\u255F\u2558\u2559";
  constexpr std::u32string_view kRight =
      U"+|\u2510\u2524\u2518\u2502\u2557\u2563\u255D\u2551\u2555"
      U"\u2556\u2561\u2562\u255B\u255C";
  return !shape.blank && shape.end <= kWidestWrap &&
         kLeft.find(shape.lead) != std::u32string_view::npos &&
         kRight.find(shape.last) != std::u32string_view::npos;
}

// A grid starts at a top corner, or at a rule drawn with "+" and "-" ("+----+----+").
bool IsGridTop(const LineShape& shape) {
  constexpr std::u32string_view kCorners = U"\u250C\u2554\u2552\u2553";
  return kCorners.find(shape.lead) != std::u32string_view::npos ||
         (shape.lead == '+' && shape.last == '+' && shape.words == 1 && shape.laidOut);
}

bool IsGridBottom(const LineShape& shape) {
  constexpr std::u32string_view kCorners = U"\u2514\u255A\u2558\u2559";
  return kCorners.find(shape.lead) != std::u32string_view::npos;
}

// In code page 437: a grid's rule is box lines only (or, drawn in ASCII, "+", "-", "=",
// "|" and ":"), one across at least.
bool IsGridRule(const Cells& cells, bool ascii) {
  constexpr std::string_view kSigns = "+-=|:";
  bool across = false;
  for (const Cell& cell : cells) {
    if (IsBlank(cell)) continue;
    const bool sign = ascii ? kSigns.find(static_cast<char>(cell.byte)) != std::string_view::npos
                            : cell.byte >= 0xB3 && cell.byte <= 0xDA;
    if (!sign) return false;
    across =
        across || cell.byte == 0xC4 || cell.byte == 0xCD || cell.byte == '-' || cell.byte == '=';
  }
  return across;
}

// A "|" is text in a grid of box lines (its first column may list signs).
bool IsGridSide(const Cell& cell, bool ascii) {
  return ascii ? cell.byte == '|' : cell.byte == 0xB3 || cell.byte == 0xBA;  // │ ║
}

// A joint of a grid's top rule, where a side meets it: "+", "┌┬┐", "╔╦╗", "╒╤╕", "╓╥╖".
bool IsJoint(const Cell& cell) {
  constexpr std::string_view kJoints = "+\xDA\xC2\xBF\xC9\xCB\xBB\xD5\xD1\xB8\xD6\xD2\xB7";
  return kJoints.find(static_cast<char>(cell.byte)) != std::string_view::npos;
}

}  // namespace

void ShapeMeter::Add(std::u32string_view text) {
  for (const char32_t ch : text) {
    if (resolved_ || (head_.empty() && IsBlankChar(ch))) {
      Take(ch);
      continue;
    }
    // A list marker is told by the first characters after the indent.
    head_ += ch;
    if (head_.size() == kHead) Resolve();
  }
}

void ShapeMeter::Resolve() {
  resolved_ = true;
  marker_ = head_.empty() ? 0 : ListMarker(head_, 0);
  markerStyle_ = marker_ > 0 ? MarkerStyle(std::u32string_view(head_).substr(0, marker_)) : 0;
  firstIndex_ = index_;
  const std::u32string head = std::move(head_);
  head_.clear();
  for (const char32_t ch : head) Take(ch);
}

void ShapeMeter::Take(char32_t ch) {
  const std::size_t k = index_++;
  if (IsBlankChar(ch)) {
    column_ = ch == U'\t' ? (column_ / 8 + 1) * 8 : column_ + Width(ch);
    return;
  }
  if (shape_.blank) {
    shape_.blank = false;
    shape_.indent = column_;
    shape_.words = 1;
    firstChar_ = ch;
    if (marker_ == 0) shape_.first = ch;
    wordStart_ = column_;
  } else if (column_ > shape_.end) {
    const std::size_t gap = column_ - shape_.end;
    const bool sentence = EndsSentence(before_);
    wordStart_ = column_;
    // The blanks after a list marker set it apart: they are no gap of the text. (The
    // marker's blanks may go on past the characters it was told by.)
    if (marker_ > 0 && !textStarted_ && k >= firstIndex_ + marker_) {
      textStarted_ = true;
      shape_.textStart = column_;
      shape_.first = ch;
    } else {
      const bool wide = gap >= 3 || (gap == 2 && !sentence);
      shape_.wideGap = shape_.wideGap || wide;
      (shape_.words == 1 ? shape_.firstGapWide : shape_.laterGapWide) |= wide;
      if (!sentence) {
        minGap_ = std::min(minGap_, gap);
        maxGap_ = std::max(maxGap_, gap);
        if (shape_.words > 1) {
          laterMinGap_ = std::min(laterMinGap_, gap);
          laterMaxGap_ = std::max(laterMaxGap_, gap);
        }
      }
    }
    if (++shape_.words == 2) {
      shape_.firstWord = shape_.end - shape_.indent;
      shape_.secondStart = column_;
    }
  }
  ++nonBlank_;
  if (IsAlphanumeric(ch)) ++alphanumeric_;
  if (ch != firstChar_) sameChar_ = false;
  column_ += Width(ch);
  shape_.end = column_;
  before_ = ch;
}

LineShape ShapeMeter::Finish() {
  if (!resolved_) Resolve();
  LineShape shape = shape_;
  if (shape.blank) return shape;
  if (shape.words == 1) shape.firstWord = shape.end - shape.indent;
  // Justification spreads blanks evenly, and only so far.
  shape.unequalGaps =
      minGap_ != SIZE_MAX && (maxGap_ > minGap_ + 1 || maxGap_ > kWidestJustifiedGap);
  shape.laterGapsEven = laterMinGap_ == SIZE_MAX ||
                        (laterMaxGap_ <= laterMinGap_ + 1 && laterMaxGap_ <= kWidestTaggedGap);
  shape.last = before_;
  shape.lead = firstChar_;
  shape.command = shape.words >= 2 && shape.firstWord == 1 && firstChar_ == '$';
  shape.goesOn = shape.words >= 2 && before_ == '\\' && shape.end - wordStart_ == 1;
  const bool rule = nonBlank_ >= 3 && sameChar_ && IsRuleChar(firstChar_);
  const bool signs = nonBlank_ >= 4 && alphanumeric_ * 10 < nonBlank_ * 6;
  shape.laidOut = rule || signs;
  shape.rule = rule;
  shape.wordy = alphanumeric_ >= 2 && alphanumeric_ * 2 >= nonBlank_;
  shape.listItem = marker_ > 0 && !rule && shape.textStart > 0;
  if (shape.listItem) shape.markerStyle = markerStyle_;
  return shape;
}

LineShape MeasureLine(std::u32string_view text) {
  ShapeMeter meter;
  meter.Add(text);
  return meter.Finish();
}

LineShape MeasureLine(std::string_view utf8) {
  ShapeMeter meter;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t end = Utf8PieceEnd(utf8, at, kShapePiece);
    meter.Add(DecodeUtf8Leniently(utf8.substr(at, end - at)));
    at = end;
  }
  return meter.Finish();
}

void MarginCount::Add(const LineShape& shape) {
  // A line that the next one goes on from, in the same paragraph by its look.
  if (counted_ && !shape.blank && !shape.laidOut && !shape.listItem &&
      shape.indent >= previousIndent_) {
    ++goesOnEnds_[std::min(previousEnd_, kLongest)];
    ++goesOnLines_;
  }
  counted_ = shape.words >= 2 && !shape.laidOut;
  previousEnd_ = shape.end;
  previousIndent_ = shape.indent;
  if (!counted_) return;
  ++ends_[std::min(shape.end, kLongest)];
  ++lines_;
}

// The margin: the end that nine lines of prose in ten do not pass.
TextFacts MarginCount::Facts() const {
  TextFacts facts;
  if (lines_ < 3) return facts;
  const std::size_t rank = lines_ * 9 / 10;
  std::size_t below = 0;
  for (std::size_t end = 0; end <= kLongest; ++end) {
    below += ends_[end];
    if (below > rank) {
      facts.margin = end;
      break;
    }
  }
  // Wrapped at it, many lines end near it: a few long lines among short ones are no margin.
  // Or, among many short lines of their own (a change log's entries), most of the lines
  // that another goes on from do.
  std::size_t near = 0;
  std::size_t goesOnNear = 0;
  for (std::size_t end = facts.margin - facts.margin / 5; end <= facts.margin; ++end) {
    near += ends_[end];
    goesOnNear += goesOnEnds_[end];
  }
  const bool wrappedProse =
      near * 5 >= lines_ * 2 || (goesOnLines_ >= kFewestGoingOn && goesOnNear * 2 > goesOnLines_);
  facts.hardWrapped = facts.margin > kWidth && facts.margin <= kWidestWrap && wrappedProse;
  return facts;
}

void Settle(LineShape& shape, LineShape* next, const TextFacts& facts) {
  if (shape.blank) return;
  if (shape.goesOn && next != nullptr && !next->blank) next->command = true;
  // A word set apart at the start, with the next line indented to the text after it, is
  // a tagged paragraph: the word is its marker. The rest of the line may be justified.
  if (!shape.listItem && shape.firstGapWide && (!shape.laterGapWide || shape.laterGapsEven) &&
      next != nullptr && !next->blank && next->indent == shape.secondStart &&
      next->indent > shape.indent) {
    shape.listItem = true;
    shape.tagged = true;
    shape.textStart = shape.secondStart;
    shape.wideGap = false;
  }
  // So is a tag set apart before a line of prose too wide for the page, alone (an option
  // of a man page described in one line): the prose wraps under itself.
  // (Its gaps are unequal: one wide gap among single ones is no justification. Its text
  // starts within the page's first half: a long word is no tag but a column of a table.)
  if (!shape.listItem && shape.firstGapWide && !shape.laterGapWide && shape.unequalGaps &&
      shape.words >= 3 && shape.wordy && shape.end > kWidth && shape.end <= kWidestWrap &&
      shape.secondStart - shape.indent <= kWidth / 2 && !shape.command && !shape.goesOn) {
    shape.listItem = true;
    shape.tagged = true;
    shape.textStart = shape.secondStart;
    shape.wideGap = false;
  }
  // Gaps inside a line that ends at the margin and has gaps of one width are justification.
  const bool justified = facts.hardWrapped && shape.end >= facts.margin && !shape.unequalGaps;
  if ((shape.wideGap && !justified) || shape.command || shape.goesOn) shape.laidOut = true;
}

void BlockCount::Add(const LineShape& shape) {
  if (shape.blank) {
    inBlock_ = false;
    return;
  }
  if (!inBlock_) wrapped_.push_back(false);
  inBlock_ = true;
  if (!shape.laidOut && shape.end > kWidth) wrapped_.back() = true;
}

void IndentCount::Add(const LineShape& shape) {
  if (shape.blank || shape.laidOut) return;
  ++indents_[std::min(shape.indent, kDeepest)];
  ++lines_;
}

// The body's indent: the least that a fifth of the lines of prose have (man's option
// descriptions, further in, may be more).
std::size_t IndentCount::CommonIndent() const {
  for (std::size_t indent = 0; indent <= kDeepest; ++indent) {
    if (indents_[indent] > 0 && indents_[indent] * 5 >= lines_) return indent;
  }
  return 0;
}

void PlainTextLayout::Add(TextLine line) {
  held_.push_back({std::move(line), false});
  if (held_.size() >= 2)
    Settle(held_[held_.size() - 2].line.shape, &held_.back().line.shape, facts_);
  if (held_.size() == 3) {
    Held front = std::move(held_.front());
    held_.erase(held_.begin());
    Settled(std::move(front), &held_.front().line.shape);
  }
}

void PlainTextLayout::PageBreak() {
  Add({});
  held_.back().pageBreak = true;
}

void PlainTextLayout::Finish() {
  if (!held_.empty()) Settle(held_.back().line.shape, nullptr, facts_);
  while (!held_.empty()) {
    Held front = std::move(held_.front());
    held_.erase(held_.begin());
    Settled(std::move(front), held_.empty() ? nullptr : &held_.front().line.shape);
  }
  if (!box_.empty()) FlushBox(nullptr);
  Close();
}

std::size_t PlainTextLayout::Shifted(std::size_t indent) const {
  return facts_.hardWrapped ? indent - std::min(indent, facts_.commonIndent) : indent;
}

void PlainTextLayout::EnterBlock(const LineShape& shape) {
  if (shape.blank) {
    inBlock_ = false;
    return;
  }
  if (inBlock_) return;
  inBlock_ = true;
  wrapped_ =
      facts_.hardWrapped && block_ < facts_.wrappedBlocks.size() && facts_.wrappedBlocks[block_];
  ++block_;
}

bool PlainTextLayout::Joins(const LineShape& previous, const LineShape& next) const {
  if (next.blank || next.laidOut) return false;
  if (!facts_.hardWrapped) return !next.listItem && previous.indent == 0 && next.indent == 0;
  if (next.indent != continuation_) return false;
  // The line before ends near the margin: the next word would not have fitted, or, in a
  // block wrapped at the margin, it is as full as hand-wrapped lines get.
  const std::size_t margin = facts_.margin;
  if (previous.end > margin + margin / 10) return false;
  const bool fits = previous.end + 1 + next.firstWord <= margin;
  const bool full = !fits || (wrapped_ && previous.end + margin / 4 >= margin);
  // A list marker after a full line is a wrapped "(1)" of the sentence, unless the
  // paragraph is an item of a list whose markers, alike, stand at this indent.
  if (next.listItem && (!full || (first_.listItem && first_.indent == next.indent &&
                                  first_.markerStyle == next.markerStyle))) {
    return false;
  }
  // After an item, a marker further out than its own starts an item of an outer list, and
  // a bullet further in one of a list inside it.
  if (next.listItem && first_.listItem && (next.indent < first_.indent || IsBullet(next.lead))) {
    return false;
  }
  if (next.listItem) return true;
  // A first line with room left, no sign of a sentence at its end and a capital after it
  // is a heading over its paragraph.
  if (lines_ == 1 && previous.end + 1 + next.firstWord + margin / 8 <= margin &&
      !EndsSentence(previous.last) && previous.last != ',' && IsUpper(next.first)) {
    return false;
  }
  // A sentence broken before a small letter goes on, however short its line.
  return full || (wrapped_ && IsAlphanumeric(previous.last) && IsLower(next.first));
}

// A line alone further out than the prose of a hard-wrapped text, as a man page's
// sections and subsections stand.
bool PlainTextLayout::IsHeading(const LineShape& shape, const LineShape* next) const {
  if (!facts_.hardWrapped || shape.indent >= facts_.commonIndent || shape.listItem ||
      !shape.wordy) {
    return false;
  }
  if (shape.end - shape.indent > kWidth) return false;
  return next == nullptr || next->blank || next->indent > shape.indent;
}

// The heading's text as it stands, underlined as a first level's at the first column and
// as a second level's further in.
void PlainTextLayout::Heading(const TextLine& line) {
  LineCells source(line.text, sink_);
  Cells cells;
  while (source.Next(cells)) {
  }
  const auto text = std::find_if_not(cells.begin(), cells.end(), IsBlank);
  if (text == cells.end()) return;
  const Cells heading(text, cells.end());
  KeptHeading(target_.Flow(), heading, line.shape.indent == 0 ? 1 : 2,
              std::string(Shifted(line.shape.indent), ' '));
}

void PlainTextLayout::Settled(Held item, const LineShape* next) {
  const LineShape& shape = item.line.shape;
  const bool inGrid = !box_.empty() && boxSign_ == kGridSign;
  const bool grid = !item.pageBreak && IsGridLine(shape) && (inGrid || IsGridTop(shape));
  const char32_t sign = item.pageBreak ? 0 : grid ? kGridSign : BoxSign(shape);
  if (!box_.empty() && (sign != boxSign_ || box_.size() == kLongestBox)) FlushBox(&shape);
  // A box starts at its top rule, a grid at its top corner.
  const bool top = shape.rule || (grid && IsGridTop(shape));
  if (box_.empty() && sign != 0 && top) boxSign_ = sign;
  if (sign != 0 && sign == boxSign_ && (!box_.empty() || top)) {
    const bool bottom = grid && IsGridBottom(shape);
    box_.push_back(std::move(item));
    if (bottom) FlushBox(next);
    return;
  }
  Lay(std::move(item), next);
}

void PlainTextLayout::FlushBox(const LineShape* next) {
  std::vector<Held> box = std::move(box_);
  box_.clear();
  const bool wide = std::any_of(box.begin(), box.end(), [&](const Held& held) {
    return held.line.shape.end - (held.line.shape.indent - Shifted(held.line.shape.indent)) >
           kWidth;
  });
  if (wide && box.size() >= 2) {
    if (boxSign_ != kGridSign) {
      LayOutBox(box);
      return;
    }
    if (LayOutGrid(box)) return;
  }
  for (std::size_t k = 0; k < box.size(); ++k) {
    const LineShape* after = k + 1 < box.size() ? &box[k + 1].line.shape : next;
    Lay(std::move(box[k]), after);
  }
}

// Rules as wide as the page, the text between the sides reflowed by its indent, the lines
// of signs in it ("-----" under a heading) kept.
void PlainTextLayout::LayOutBox(const std::vector<Held>& box) {
  Close();
  PageFlow& flow = target_.Flow();
  const std::string lead(std::min(Shifted(box.front().line.shape.indent), kWidth / 2), ' ');
  const std::size_t inside = kWidth - lead.size() - 2;
  const auto emit = [&](const std::string& bytes, const Cell& at) {
    Cells cells;
    for (const char c : bytes)
      cells.push_back({static_cast<std::uint8_t>(c), false, at.column, at.line});
    flow.LaidOut(cells, lead);
  };
  bool open = false;
  std::size_t openIndent = 0;
  const auto close = [&] {
    if (open) flow.EndParagraph();
    open = false;
  };
  for (const Held& held : box) {
    EnterBlock(held.line.shape);
    LineCells source(held.line.text, sink_);
    Cells cells;
    while (source.Next(cells)) {
    }
    const auto first = std::find_if_not(cells.begin(), cells.end(), IsBlank);
    if (cells.end() - first < 2) continue;
    const Cell side = *first;
    const auto sideByte = static_cast<char>(side.byte);
    if (held.line.shape.rule) {
      close();
      emit(std::string(kWidth - lead.size(), sideByte), side);
      continue;
    }
    // Between the sides, trimmed.
    Cells inner(first + 1, cells.end() - 1);
    while (!inner.empty() && IsBlank(inner.back())) inner.pop_back();
    const auto text = std::find_if_not(inner.begin(), inner.end(), IsBlank);
    if (text == inner.end()) {
      close();
      emit(sideByte + std::string(inside, ' ') + sideByte, side);
      continue;
    }
    const auto indent = std::min<std::size_t>(static_cast<std::size_t>(text - inner.begin()), 8);
    const bool signs =
        std::all_of(text, inner.end(), [&](const Cell& c) { return c.byte == text->byte; });
    if (signs) {
      close();
      std::string line = std::string(indent, ' ') + CellBytes(Cells(text, inner.end()));
      line.resize(inside, ' ');
      emit(sideByte + line + sideByte, side);
      continue;
    }
    if (!open || indent != openIndent) {
      close();
      const std::string before = std::string(1, sideByte) + std::string(indent, ' ');
      flow.BeginParagraph(lead + before, lead + before, std::string{' ', sideByte});
      open = true;
      openIndent = indent;
    }
    for (auto k = text; k != inner.end();) {
      const auto end = std::find_if(k, inner.end(), IsBlank);
      flow.AddWord(Cells(k, end));
      k = std::find_if_not(end, inner.end(), IsBlank);
    }
  }
  close();
}

// A grid too wide for the page: the cells read between its sides, a row's lines up to the
// next rule being one row when rules stand between its rows (a line a row otherwise), and
// drawn again with single lines, each column's text wrapped in it; false, and nothing
// laid out, when its columns do not fit as wide as their longest words.
bool PlainTextLayout::LayOutGrid(const std::vector<Held>& grid) {
  const std::string lead(std::min(Shifted(grid.front().line.shape.indent), kWidth / 2), ' ');
  const bool ascii = grid.front().line.shape.lead == '+';
  std::vector<std::vector<std::vector<Cells>>> groups(1);  // the lines between two rules
  // The columns of the top rule's joints: a side elsewhere is a sign of a cell's text.
  std::vector<std::uint32_t> joints;
  for (const Held& held : grid) {
    EnterBlock(held.line.shape);
    LineCells source(held.line.text, sink_);
    Cells cells;
    while (source.Next(cells)) {
    }
    if (IsGridRule(cells, ascii)) {
      if (&held == &grid.front()) {
        for (const Cell& cell : cells) {
          if (IsJoint(cell)) joints.push_back(cell.column);
        }
      }
      if (!groups.back().empty()) groups.emplace_back();
      continue;
    }
    // The line's last sign closes it, wherever it stands.
    const auto closing = std::find_if_not(cells.rbegin(), cells.rend(), IsBlank);
    const Cell* last = closing == cells.rend() ? nullptr : &*closing;
    const auto side = [&](const Cell& cell) {
      return IsGridSide(cell, ascii) &&
             (joints.size() < 2 || &cell == last ||
              std::find(joints.begin(), joints.end(), cell.column) != joints.end());
    };
    std::vector<Cells> pieces;
    Cells piece;
    bool inside = false;
    for (const Cell& cell : cells) {
      if (side(cell)) {
        if (inside) pieces.push_back(Trimmed(piece));
        piece.clear();
        inside = true;
      } else if (inside) {
        piece.push_back(cell);
      }
    }
    if (!Trimmed(piece).empty()) pieces.push_back(Trimmed(piece));  // no side after it
    groups.back().push_back(std::move(pieces));
  }
  if (groups.back().empty()) groups.pop_back();
  if (groups.empty()) return false;  // rules only
  TableBlock table;
  // Rules under a header only, or between rows: between rows when there are more, or when
  // all the lines after the one rule but the first go on its row, their first cell empty.
  const auto goesOn = [](const std::vector<Cells>& line) {
    return !line.empty() && line.front().empty();
  };
  const auto& body = groups.back();
  const bool oneRow = groups.size() == 2 && body.size() >= 2 && !goesOn(body.front()) &&
                      std::all_of(body.begin() + 1, body.end(), goesOn);
  const bool rowsApart = groups.size() > 2 || oneRow;
  for (const auto& group : groups) {
    if (!rowsApart) {
      table.rows.insert(table.rows.end(), group.begin(), group.end());
      continue;
    }
    std::vector<Cells> row;
    for (const auto& line : group) {
      if (row.size() < line.size()) row.resize(line.size());
      for (std::size_t c = 0; c < line.size(); ++c) {
        if (line[c].empty()) continue;
        if (!row[c].empty())
          row[c].push_back({' ', false, line[c].front().column, line[c].front().line});
        row[c].insert(row[c].end(), line[c].begin(), line[c].end());
      }
    }
    table.rows.push_back(std::move(row));
  }
  if (!rowsApart && groups.size() == 2) table.headerRows = groups.front().size();
  const std::vector<Cells> lines = BoxedTableLines(table, lead.size(), rowsApart);
  if (lines.empty()) return false;
  Close();
  for (const Cells& line : lines) target_.Flow().LaidOut(line, lead);
  return true;
}

void PlainTextLayout::Lay(Held item, const LineShape* next) {
  LineShape& shape = item.line.shape;
  EnterBlock(shape);
  if (item.pageBreak) {
    Close();
    target_.PageBreak();
  } else if (shape.blank) {
    Close();
    target_.Flow().Blank();
  } else if (shape.laidOut) {
    Close();
    LineCells cells(item.line.text, sink_);
    CellWindow line({}, &cells);
    const std::size_t drop = shape.indent - Shifted(shape.indent);
    std::size_t first = 0;
    while (first < drop && line.Has(first) && IsBlank(line[first])) line.Release(++first);
    if (item.line.hyphenated) line.HyphenAtEnd(first);
    if (shape.rule) {
      // A rule wider than the page is as wide as the page.
      Cells rule;
      for (std::size_t k = first; k < first + kWidth && line.Has(k); ++k) rule.push_back(line[k]);
      target_.Flow().LaidOut(rule);
    } else {
      target_.Flow().LaidOut(line, first);
    }
  } else if (open_ && Joins(previous_, shape)) {
    LineCells cells(item.line.text, sink_);
    CellWindow line({}, &cells);
    Words(line, 0, item.line.hyphenated);
    previous_ = shape;
    ++lines_;
  } else {
    Close();
    if (IsHeading(shape, next)) {
      Heading(item.line);
      return;
    }
    Open(item.line, next);
  }
}

void PlainTextLayout::Open(const TextLine& line, const LineShape* next) {
  const LineShape& shape = line.shape;
  open_ = true;
  lines_ = 1;
  first_ = shape;
  previous_ = shape;
  // The second line fixes the continuation's indent; a list item's lines hang under its
  // text or stand under its marker, or go on further out, under a first line indented as
  // a paragraph's is.
  continuation_ = facts_.hardWrapped && next != nullptr ? next->indent : 0;
  if (shape.listItem && (shape.tagged || (continuation_ != shape.indent &&
                                          !(facts_.hardWrapped && continuation_ < shape.indent)))) {
    continuation_ = shape.textStart;
  }
  const bool second = next != nullptr && Joins(shape, *next);
  const bool hanging = shape.listItem && !(second && next->indent < shape.indent);
  const std::size_t indent = hanging ? shape.textStart : (second ? next->indent : shape.indent);

  std::string firstLead(Shifted(shape.indent), ' ');
  LineCells source(line.text, sink_);
  CellWindow cells({}, &source);
  std::size_t markerEnd = 0;  // a list item's marker and its blanks lead its first line
  if (shape.listItem) {
    std::size_t from = 0;
    while (cells.Has(from) && IsBlank(cells[from])) cells.Release(++from);
    markerEnd = from + shape.textStart - shape.indent;
    for (std::size_t k = from; k < markerEnd && cells.Has(k); ++k) {
      firstLead += static_cast<char>(cells[k].byte);
    }
  }
  target_.Flow().BeginParagraph(std::move(firstLead), std::string(Shifted(indent), ' '));
  Words(cells, markerEnd, line.hyphenated);
}

void PlainTextLayout::Words(CellWindow& cells, std::size_t from, bool hyphenated) {
  std::size_t start = from;
  for (;;) {
    while (cells.Has(start) && IsBlank(cells[start])) cells.Release(++start);
    if (!cells.Has(start)) break;
    // A word longer than a line goes to the page as it comes, unless a hyphen at the
    // line's end or the one before may join it to another.
    std::size_t end = start;
    while (end - start <= kWidth + 1 && cells.Has(end) && !IsBlank(cells[end])) ++end;
    if (cells.Has(end) && !IsBlank(cells[end]) && joined_.empty() && !hyphenated) {
      start = target_.Flow().AddLongWord(cells, start);
      continue;
    }
    while (cells.Has(end) && !IsBlank(cells[end])) ++end;
    Cells word = std::move(joined_);
    joined_.clear();
    for (std::size_t k = start; k < end; ++k) word.push_back(cells[k]);
    // The word before a line-end hyphen waits for the rest of it on the next line.
    const bool last = !cells.Has(end);
    if (last && hyphenated) {
      joined_ = std::move(word);
    } else {
      target_.Flow().AddWord(word);
    }
    start = end;
    cells.Release(start);
  }
}

void PlainTextLayout::Close() {
  if (!open_) return;
  if (!joined_.empty()) {
    Cell hyphen = joined_.back();
    hyphen.byte = '-';
    joined_.push_back(hyphen);
    target_.Flow().AddWord(joined_);
    joined_.clear();
  }
  target_.Flow().EndParagraph();
  open_ = false;
}

}  // namespace lumeno::publish
