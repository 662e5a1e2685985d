#include "publish/layout/page_flow.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "book/record_layout.h"
#include "publish/layout/line_cells.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
// Indents stop here, so that some text still fits beside them.
constexpr std::size_t kMaxIndent = 40;
constexpr std::uint8_t kNoBreakSpace = 0xFF;
// Before the rest of a laid-out line too wide for the page, so that it reads as no line of
// its own.
constexpr std::string_view kContinued = "\xAF ";  // »

// Where a word too long for `room` columns is best broken: after a slash, a hyphen, a dot
// and the like in its second half, or else at the room's end.
template <typename Word>
std::size_t BreakPoint(const Word& word, std::size_t from, std::size_t room) {
  constexpr std::string_view kAfter = "/-.&?=_,;:#";
  for (std::size_t k = from + room; k > from + room / 2; --k) {
    if (kAfter.find(static_cast<char>(word[k - 1].byte)) != std::string_view::npos) return k;
  }
  return from + room;
}

template <typename Line>
std::string Bytes(const Line& cells, std::size_t from, std::size_t to) {
  std::string out;
  out.reserve(to - from);
  for (std::size_t k = from; k < to; ++k) out += static_cast<char>(cells[k].byte);
  return out;
}

}  // namespace

void PageFlow::Warn(const Cell& at, WarningKind kind, std::string text, std::string group) {
  diagnostics_.Warn({file_, at.line, at.column, kind, std::move(text), std::move(group), {}, 0});
}

void PageFlow::Paragraph(const std::vector<Word>& words, const std::string& firstLead,
                         const std::string& lead) {
  BeginParagraph(firstLead, lead);
  for (const Word& word : words) AddWord(word.cells, word.lineBreakBefore);
  EndParagraph();
}

void PageFlow::BeginParagraph(std::string firstLead, std::string lead, std::string trail) {
  firstLead_ = std::move(firstLead);
  lead_ = std::move(lead);
  trail_ = std::move(trail).substr(0, kWidth - kMaxIndent - 1);
  width_ = kWidth - trail_.size();
  firstLine_ = true;
  StartLine();
}

void PageFlow::StartLine() {
  current_ = (firstLine_ ? firstLead_ : lead_).substr(0, kMaxIndent);
  firstLine_ = false;
  empty_ = true;
}

void PageFlow::FlushLine() {
  if (!empty_) Line(Trailed(std::exchange(current_, {})));
  StartLine();
}

std::string PageFlow::Trailed(std::string line) const {
  if (trail_.empty()) return line;
  line.resize(width_, ' ');
  return line + trail_;
}

// Cells [from, to) of `word` as a word of their own, or `glued` to the one before.
void PageFlow::Place(const Cells& word, std::size_t from, std::size_t to, bool glued) {
  const std::size_t length = to - from;
  const std::size_t gap = glued ? 0 : 1;
  if (!empty_ && current_.size() + gap + length <= width_) {
    if (!glued) current_ += ' ';
    current_ += Bytes(word, from, to);
    return;
  }
  if (!empty_) FlushLine();
  if (length > width_ - current_.size()) {
    Warn(word[from + width_ - current_.size()], WarningKind::kWordBroken,
         "a word of " + std::to_string(length) + " characters is broken across lines",
         "word broken");
    while (to - from > width_ - current_.size()) {
      const std::size_t cut = BreakPoint(word, from, width_ - current_.size());
      current_ += Bytes(word, from, cut);
      empty_ = false;
      FlushLine();
      from = cut;
    }
  }
  current_ += Bytes(word, from, to);
  empty_ = false;
}

void PageFlow::AddWord(const Cells& cells, bool lineBreakBefore) {
  if (lineBreakBefore && !empty_) FlushLine();
  if (cells.empty()) return;
  // Words joined by no-break spaces go apart after one when together they fit no line.
  const std::size_t room = width_ - std::min(width_, std::max(firstLead_.size(), lead_.size()));
  if (cells.size() > room) {
    std::size_t from = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (cells[k].byte != kNoBreakSpace && k + 1 < cells.size()) continue;
      Place(cells, from, k + 1, from > 0);
      from = k + 1;
    }
    return;
  }
  Place(cells, 0, cells.size(), false);
}

void PageFlow::EndParagraph() {
  if (!empty_) Line(Trailed(std::exchange(current_, {})));
  empty_ = true;
  trail_.clear();
  width_ = kWidth;
}

void PageFlow::LaidOut(const Cells& cells, const std::string& lead) {
  Cells line;
  line.reserve(lead.size() + cells.size());
  const Cell at = cells.empty() ? Cell{} : cells.front();
  for (const char c : lead)
    line.push_back({static_cast<std::uint8_t>(c), false, at.column, at.line});
  line.insert(line.end(), cells.begin(), cells.end());
  CellWindow window(line);
  LaidOut(window, 0);
}

void PageFlow::LaidOut(CellWindow& line, std::size_t first) {
  if (!line.Has(first + kWidth)) {
    Line(Bytes(line, first, line.Size()));
    return;
  }
  // Past the room, more blanks at the start change nothing.
  std::size_t indent = 0;
  while (indent <= kWidth && line.Has(first + indent) && IsBlank(line[first + indent])) ++indent;
  const std::size_t continuation = std::min(indent, kMaxIndent);
  std::size_t from = first;
  bool wrapped = false;
  Cell wrapAt;
  const std::string continued = std::string(continuation, ' ') + std::string(kContinued);
  while (true) {
    const std::string lead = wrapped ? continued : std::string();
    const std::size_t room = kWidth - lead.size();
    if (!line.Has(from + room)) {
      Line(lead + Bytes(line, from, line.Size()));
      break;
    }
    // The last blank within the room, past the indent, is the break.
    const std::size_t floor = from + (wrapped ? 0 : indent);
    std::size_t cut = from + room;
    while (cut > floor && !IsBlank(line[cut])) --cut;
    if (cut == floor) cut = from + room;
    std::size_t end = cut;
    while (end > from && IsBlank(line[end - 1])) --end;
    Line(lead + Bytes(line, from, end));
    const Cell atCut = line[cut];
    std::size_t next = cut;
    while (line.Has(next) && IsBlank(line[next])) line.Release(++next);
    if (!wrapped) {
      wrapAt = line.Has(next) ? line[next] : atCut;
      wrapped = true;
    }
    if (!line.Has(next)) break;
    from = next;
    line.Release(from);
  }
  // Its width is known once it is all laid out.
  Warn(wrapAt, WarningKind::kWrapped,
       "laid-out line is " + std::to_string(line.Size() - first) + " columns wide; wrapped at " +
           std::to_string(kWidth),
       "wrapped");
}

std::size_t PageFlow::AddLongWord(CellWindow& cells, std::size_t from) {
  const auto inWord = [&](std::size_t k) { return cells.Has(k) && !IsBlank(cells[k]); };
  // Words joined by no-break spaces go apart after one; each piece is placed as AddWord
  // places it, the pieces longer than a line as they come.
  bool glued = false;
  while (inWord(from)) {
    std::size_t to = from;
    bool ended = false;
    while (to - from <= width_ && inWord(to)) {
      if (cells[to++].byte == kNoBreakSpace) {
        ended = true;
        break;
      }
    }
    if (ended || !inWord(to)) {
      Cells piece;
      for (std::size_t k = from; k < to; ++k) piece.push_back(cells[k]);
      Place(piece, 0, piece.size(), glued);
    } else {
      if (!empty_) FlushLine();
      const std::size_t start = from;
      const Cell warnAt = cells[from + width_ - current_.size()];
      // The piece goes on past the room while a cell stands at the room's end.
      const auto inPiece = [&](std::size_t k) {
        while (to <= k && !ended && inWord(to)) ended = cells[to++].byte == kNoBreakSpace;
        return k < to;
      };
      while (inPiece(from + width_ - current_.size())) {
        const std::size_t cut = BreakPoint(cells, from, width_ - current_.size());
        current_ += Bytes(cells, from, cut);
        empty_ = false;
        FlushLine();
        from = cut;
        cells.Release(from);
      }
      while (inPiece(to)) {
      }
      current_ += Bytes(cells, from, to);
      empty_ = false;
      Warn(warnAt, WarningKind::kWordBroken,
           "a word of " + std::to_string(to - start) + " characters is broken across lines",
           "word broken");
    }
    from = to;
    cells.Release(from);
    glued = true;
  }
  return from;
}

void PageFlow::Blank() {
  Line({});
}

void PageFlow::PageBreak() {
  pages_.PageBreak();
  atLineStart_ = true;
}

void PageFlow::KeepTogether(std::size_t lines) {
  if (pages_.LinesOnPage() > 0 && pages_.LinesLeft() < lines) PageBreak();
}

}  // namespace lumeno::publish
