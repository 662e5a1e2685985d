#include "publish/plain_text.h"

#include <algorithm>
#include <map>
#include <string_view>

#include <utf8proc.h>

#include <cctype>
#include <cstdint>

#include "book/record_layout.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
// A text whose margin lies past this is not wrapped at all: its lines are paragraphs.
constexpr std::size_t kWidestWrap = 100;
constexpr std::size_t kWidestJustifiedGap = 4;

bool IsBlank(const Cell& cell) {
  return cell.tab || cell.byte == ' ';
}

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

// The length of a list marker at `at` with the blanks after it ("- ", "* ", "1. ", "(a) ",
// "iv) ", or a number set apart by two blanks: "1   "), 0 when none.
std::size_t ListMarker(std::u32string_view text, std::size_t at) {
  const auto ch = [&](std::size_t k) -> char32_t { return k < text.size() ? text[k] : U' '; };
  std::size_t k = at;
  const char32_t first = ch(k);
  if (first == '-' || first == '*' || first == '+' || first == 0x2022 || first == 0xB7 ||
      first == 0x25AA || first == 0x25CF) {
    ++k;
  } else {
    const bool open = first == '(';
    if (open) ++k;
    const std::size_t start = k;
    while (k - start < 3 && IsDigit(ch(k))) ++k;
    if (k > start && !open && IsBlankChar(ch(k)) && IsBlankChar(ch(k + 1)) && k + 2 < text.size()) {
      while (IsBlankChar(ch(k))) ++k;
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

}  // namespace

LineShape MeasureLine(std::u32string_view text) {
  LineShape shape;
  std::size_t column = 0;  // where the next character goes
  std::size_t nonBlank = 0;
  std::size_t alphanumeric = 0;
  bool sameChar = true;
  char32_t firstChar = 0;
  std::size_t minGap = SIZE_MAX;
  std::size_t maxGap = 0;
  char32_t before = 0;  // the last character before the blanks
  const std::size_t firstIndex = static_cast<std::size_t>(
      std::find_if_not(text.begin(), text.end(), IsBlankChar) - text.begin());
  // The blanks after a list marker set it apart: they are no gap of the text.
  const std::size_t marker = firstIndex < text.size() ? ListMarker(text, firstIndex) : 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char32_t ch = text[k];
    if (IsBlankChar(ch)) {
      column = ch == U'\t' ? (column / 8 + 1) * 8 : column + Width(ch);
      continue;
    }
    if (shape.blank) {
      shape.blank = false;
      shape.indent = column;
      shape.words = 1;
      firstChar = ch;
    } else if (column > shape.end) {
      const std::size_t gap = column - shape.end;
      const bool sentence = EndsSentence(before);
      if (marker > 0 && k == firstIndex + marker) {
        shape.textStart = column;
      } else {
        const bool wide = gap >= 3 || (gap == 2 && !sentence);
        shape.wideGap = shape.wideGap || wide;
        (shape.words == 1 ? shape.firstGapWide : shape.laterGapWide) |= wide;
        if (!sentence) {
          minGap = std::min(minGap, gap);
          maxGap = std::max(maxGap, gap);
        }
      }
      if (++shape.words == 2) {
        shape.firstWord = shape.end - shape.indent;
        shape.secondStart = column;
      }
    }
    ++nonBlank;
    if (IsAlphanumeric(ch)) ++alphanumeric;
    if (ch != firstChar) sameChar = false;
    column += Width(ch);
    shape.end = column;
    before = ch;
  }
  if (shape.blank) return shape;
  if (shape.words == 1) shape.firstWord = shape.end - shape.indent;
  // Justification spreads blanks evenly, and only so far.
  shape.unequalGaps = minGap != SIZE_MAX && (maxGap > minGap + 1 || maxGap > kWidestJustifiedGap);
  const bool rule = nonBlank >= 3 && sameChar && IsRuleChar(firstChar);
  const bool signs = nonBlank >= 4 && alphanumeric * 10 < nonBlank * 6;
  shape.laidOut = rule || signs;
  shape.listItem = marker > 0 && !rule && shape.textStart > 0;
  if (shape.listItem) shape.markerStyle = MarkerStyle(text.substr(firstIndex, marker));
  return shape;
}

std::vector<std::uint32_t> VisualColumns(std::u32string_view text) {
  std::vector<std::uint32_t> columns;
  columns.reserve(text.size());
  std::size_t column = 0;
  for (const char32_t ch : text) {
    columns.push_back(static_cast<std::uint32_t>(column));
    column = ch == U'\t' ? (column / 8 + 1) * 8 : column + Width(ch);
  }
  return columns;
}

Cells Aligned(const Cells& cells, const std::vector<std::uint32_t>& visual,
              std::uint32_t firstColumn) {
  Cells out;
  out.reserve(cells.size());
  bool blankBefore = false;
  std::uint32_t character = 0;  // the column of the character last placed
  for (const Cell& cell : cells) {
    // Blanks that a conversion wrote ("zhong wen" for two characters) stay; those of the
    // line as written are measured out again.
    if (IsBlank(cell) && (cell.column != character || cell.tab)) {
      blankBefore = true;
      continue;
    }
    if (cell.column != character) {
      character = cell.column;
      const std::size_t index = cell.column >= firstColumn ? cell.column - firstColumn : 0;
      const std::size_t target = index < visual.size() ? visual[index] : out.size();
      if (out.size() < target) {
        out.resize(target, Cell{' ', false, cell.column, cell.line});
      } else if (blankBefore) {
        out.push_back({' ', false, cell.column, cell.line});
      }
    }
    out.push_back(cell);
    blankBefore = false;
  }
  while (!out.empty() && IsBlank(out.back())) out.pop_back();
  return out;
}

PlainText::PlainText(const std::vector<TextLine>& lines) : lines_(lines) {
  shapes_.reserve(lines.size());
  std::vector<std::size_t> ends;
  for (const TextLine& line : lines) {
    Shape shape = line.pageBreak ? Shape{} : line.shape;
    if (shape.words >= 2 && !shape.laidOut) ends.push_back(shape.end);
    shapes_.push_back(shape);
  }

  // The margin: the end that nine lines of prose in ten do not pass.
  if (ends.size() >= 3) {
    const std::size_t at = ends.size() * 9 / 10;
    std::nth_element(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(at), ends.end());
    margin_ = ends[at];
  }
  hardWrapped_ = margin_ > kWidth && margin_ <= kWidestWrap;

  for (std::size_t k = 0; k < shapes_.size(); ++k) {
    Shape& shape = shapes_[k];
    // A word set apart at the start, with the next line indented to the text after it, is
    // a tagged paragraph: the word is its marker.
    const Shape* next = k + 1 < shapes_.size() ? &shapes_[k + 1] : nullptr;
    if (!shape.listItem && shape.firstGapWide && !shape.laterGapWide && next != nullptr &&
        !next->blank && next->indent == shape.secondStart && next->indent > shape.indent) {
      shape.listItem = true;
      shape.textStart = shape.secondStart;
      shape.wideGap = false;
    }
    // Gaps inside a line that ends at the margin and has gaps of one width are justification.
    const bool justified = hardWrapped_ && shape.end >= margin_ && !shape.unequalGaps;
    if (shape.wideGap && !justified) shape.laidOut = true;
  }

  if (hardWrapped_) {
    std::map<std::size_t, std::size_t> indents;
    for (const Shape& shape : shapes_) {
      if (!shape.blank && !shape.laidOut) ++indents[shape.indent];
    }
    // The body's indent: the least that a fifth of the lines of prose have (man's option
    // descriptions, further in, may be more).
    std::size_t prose = 0;
    for (const auto& entry : indents) prose += entry.second;
    for (const auto& [indent, count] : indents) {
      if (count * 5 >= prose) {
        commonIndent_ = indent;
        break;
      }
    }
  }
}

std::size_t PlainText::Shifted(std::size_t indent) const {
  return indent - std::min(indent, commonIndent_);
}

bool PlainText::Joins(const Shape& first, const Shape& previous, const Shape& next,
                      std::size_t continuation) const {
  if (next.blank || next.laidOut) return false;
  if (!hardWrapped_) return !next.listItem && previous.indent == 0 && next.indent == 0;
  if (next.indent != continuation) return false;
  // The line before ends near the margin: the next word would not have fitted, or it is as
  // full as hand-wrapped lines get.
  const std::size_t slack = margin_ / 4;
  if (previous.end > margin_ + margin_ / 10) return false;
  const bool full = previous.end + slack >= margin_ || previous.end + 1 + next.firstWord > margin_;
  // A list marker after a full line is a wrapped "(1)" of the sentence, unless the
  // paragraph is an item of a list whose markers, alike, stand at this indent.
  if (next.listItem && (!full || (first.listItem && first.indent == next.indent &&
                                  first.markerStyle == next.markerStyle))) {
    return false;
  }
  return full;
}

void PlainText::Flow(std::size_t first, std::size_t last, PageFlow& flow) const {
  std::size_t i = first;
  while (i < last) {
    const Shape& shape = shapes_[i];
    if (lines_[i].pageBreak) {
      flow.PageBreak();
      ++i;
    } else if (shape.blank) {
      flow.Blank();
      ++i;
    } else if (shape.laidOut) {
      const Cells& line = lines_[i].cells;
      const std::size_t leading = static_cast<std::size_t>(
          std::find_if_not(line.begin(), line.end(), IsBlank) - line.begin());
      const std::size_t drop = std::min(leading, shape.indent - Shifted(shape.indent));
      Cells cells(line.begin() + static_cast<std::ptrdiff_t>(drop), line.end());
      if (lines_[i].hyphenated) {
        Cell hyphen = cells.back();
        hyphen.byte = '-';
        cells.push_back(hyphen);
      }
      flow.LaidOut(cells);
      ++i;
    } else {
      // The second line fixes the continuation's indent; a list item's lines hang under
      // its text or stand under its marker.
      std::size_t j = i + 1;
      if (j < last) {
        std::size_t continuation = hardWrapped_ ? shapes_[j].indent : 0;
        if (shape.listItem && continuation != shape.indent) continuation = shape.textStart;
        while (j < last && Joins(shape, shapes_[j - 1], shapes_[j], continuation)) ++j;
      }
      Paragraph(i, j, flow);
      i = j;
    }
  }
}

void PlainText::Paragraph(std::size_t first, std::size_t last, PageFlow& flow) const {
  const Shape& shape = shapes_[first];
  std::string firstLead(Shifted(shape.indent), ' ');
  std::size_t markerEnd = 0;  // a list item's marker and its blanks lead its first line
  if (shape.listItem) {
    const Cells& cells = lines_[first].cells;
    const std::size_t from = static_cast<std::size_t>(
        std::find_if_not(cells.begin(), cells.end(), IsBlank) - cells.begin());
    markerEnd = std::min(cells.size(), from + shape.textStart - shape.indent);
    for (std::size_t k = from; k < markerEnd; ++k) firstLead += static_cast<char>(cells[k].byte);
  }
  std::vector<Word> words;
  bool joinNext = false;  // the last word ended in a line-end hyphen
  for (std::size_t k = first; k < last; ++k) {
    const Cells& cells = lines_[k].cells;
    std::size_t start = k == first ? markerEnd : 0;
    while (start < cells.size()) {
      while (start < cells.size() && IsBlank(cells[start])) ++start;
      std::size_t end = start;
      while (end < cells.size() && !IsBlank(cells[end])) ++end;
      if (end > start) {
        const auto from = cells.begin() + static_cast<std::ptrdiff_t>(start);
        const auto to = cells.begin() + static_cast<std::ptrdiff_t>(end);
        if (joinNext && !words.empty()) {
          words.back().cells.insert(words.back().cells.end(), from, to);
        } else {
          words.push_back({Cells(from, to), false});
        }
        joinNext = false;
      }
      start = end;
    }
    joinNext = lines_[k].hyphenated;
  }
  if (joinNext && !words.empty()) {
    Cell hyphen = words.back().cells.back();
    hyphen.byte = '-';
    words.back().cells.push_back(hyphen);
  }
  std::size_t indent = shape.listItem ? shape.textStart : shape.indent;
  if (last - first > 1 && !shape.listItem) indent = shapes_[first + 1].indent;
  flow.Paragraph(words, firstLead, std::string(Shifted(indent), ' '));
}

}  // namespace lumeno::publish
