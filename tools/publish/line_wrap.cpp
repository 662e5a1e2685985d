/*
 * Fills page lines of at most kWidth characters from single characters and passes each to
 * pages_.Line once it can no longer change. Paragraph text gathers in word_ until EndWord moves it
 * to line_, and End must be called to send out the last line. Preformatted text counts blanks
 * until text follows them, so that those at the line's end vanish, and Finish writes what is left.
 */
#include "publish/line_wrap.h"

#include <algorithm>
#include <utility>

#include "book/record_layout.h"

namespace lumeno::publish {
namespace {

constexpr auto kWidth = static_cast<std::size_t>(book::page_layout::kLineWidth);
constexpr std::size_t kTabWidth = 8;
// Continuation lines keep the indent up to this, so that some text still fits beside it.
constexpr std::size_t kMaxContinuationIndent = 40;

}  // namespace

bool IsBlank(const Cell& cell) {
  return cell.tab || cell.byte == ' ';
}

void ParagraphLines::Put(std::uint8_t byte) {
  word_ += static_cast<char>(byte);
  if (word_.size() <= kWidth) return;
  // A word of 61 characters fits no line, so the line before it goes out first to keep the order.
  // One character then stays, so word_ is not empty at EndWord.
  if (!cut_) {
    FlushLine();
    cut_ = true;
  }
  pages_.Line(word_.substr(0, kWidth));
  word_.erase(0, kWidth);
}

void ParagraphLines::EndWord() {
  if (word_.empty()) return;
  if (cut_) {
    line_ = std::move(word_);  // the line was written when the cutting began
  } else {
    if (!line_.empty() && line_.size() + 1 + word_.size() > kWidth) FlushLine();
    if (!line_.empty()) line_ += ' ';
    line_ += word_;
  }
  word_.clear();
  cut_ = false;
}

void ParagraphLines::End() {
  EndWord();
  FlushLine();
}

void ParagraphLines::FlushLine() {
  if (!line_.empty()) pages_.Line(std::exchange(line_, {}));
}

void PreformattedLine::Put(const Cell& cell) {
  if (IsBlank(cell)) {
    // A tab at column 3 counts 5 blanks, one at column 8 counts 8.
    const std::size_t blanks = cell.tab ? kTabWidth - column_ % kTabWidth : 1;
    pendingBlanks_ += blanks;
    column_ += blanks;
    return;
  }
  if (!text_) {
    text_ = true;
    indent_ = pendingBlanks_;
    continuation_ = std::min(indent_, kMaxContinuationIndent);
  }
  const Cell blank{' ', false, cell.column};
  for (; pendingBlanks_ > 0; --pendingBlanks_) {
    if (!firstLine_ && piece_.empty()) {
      pendingBlanks_ = 0;  // a continuation line starts at text
      break;
    }
    Place(blank);
  }
  Place({cell.byte, false, cell.column});
  ++column_;
}

void PreformattedLine::Place(const Cell& cell) {
  if (!firstLine_ && piece_.empty() && IsBlank(cell)) return;
  if (columnOwed_ && !IsBlank(cell)) {
    wrapped_->column = cell.column;
    columnOwed_ = false;
  }
  piece_.push_back(cell);
  while (piece_.size() > kWidth - Lead()) Cut();
}

// The last blank within the room, past the indent, is the break; without one the line is
// cut at the room's end.
void PreformattedLine::Cut() {
  const std::size_t room = kWidth - Lead();
  // piece_ holds room + 1 cells here, so piece_[room] exists, and a blank there lets a full line
  // stay whole. The search stops at indent_, since a break inside the indent would leave a first
  // line without text.
  const std::size_t floor = firstLine_ ? indent_ : 0;
  std::size_t cut = room;
  while (cut > floor && !IsBlank(piece_[cut])) --cut;
  if (cut == floor) cut = room;
  std::size_t end = cut;
  while (end > 0 && IsBlank(piece_[end - 1])) --end;
  std::size_t next = cut;
  while (next < piece_.size() && IsBlank(piece_[next])) ++next;

  pages_.Line(std::string(Lead(), ' ') +
              CellBytes(Cells(piece_.begin(), piece_.begin() + static_cast<std::ptrdiff_t>(end))));
  if (firstLine_) {
    wrapped_ = Wrapped{0, 0};
    if (next < piece_.size()) {
      wrapped_->column = piece_[next].column;
    } else {
      // Nothing follows the break yet, so Place fills the column in from the next character that
      // is not blank.
      columnOwed_ = true;
    }
  }
  piece_.erase(piece_.begin(), piece_.begin() + static_cast<std::ptrdiff_t>(next));
  firstLine_ = false;
}

bool PreformattedLine::Finish() {
  if (!text_) return false;
  pages_.Line(std::string(Lead(), ' ') + CellBytes(piece_));
  piece_.clear();
  if (wrapped_) wrapped_->width = column_ - pendingBlanks_;
  return true;
}

}  // namespace lumeno::publish
