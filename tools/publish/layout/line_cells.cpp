#include "publish/layout/line_cells.h"

#include <utf8proc.h>

#include <algorithm>

#include "publish/chars/char_warnings.h"
#include "publish/chars/utf8.h"

namespace lumeno::publish {
namespace {

// Bytes decoded at a time, and the most cells handed on at once.
constexpr std::size_t kPiece = 4096;

std::size_t Width(char32_t ch) {
  if (ch > 0x10FFFF || IsSurrogate(ch)) return 1;  // a byte or unit that is no character: "?"
  // Format characters are dropped, the soft hyphen too, whatever width a terminal gives it.
  if (utf8proc_category(static_cast<utf8proc_int32_t>(ch)) == UTF8PROC_CATEGORY_CF) return 0;
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

Cells Trimmed(const Cells& cells) {
  const auto first = std::find_if_not(cells.begin(), cells.end(), IsBlank);
  auto last = cells.end();
  while (last != first && IsBlank(*(last - 1))) --last;
  return Cells(first, last);
}

LineCells::LineCells(const LineText& text, const CellSink& sink)
    : text_(text), sink_(sink), converter_(text.line, text.firstColumn, issues_) {}

bool LineCells::Next(Cells& out) {
  const std::size_t start = out.size();
  while (out.size() - start < kPiece) {
    if (padding_ > 0) {
      const std::size_t n = std::min(padding_, kPiece);
      out.insert(out.end(), n, Cell{' ', false, padded_.column, padded_.line});
      padding_ -= n;
      if (padding_ == 0) out.push_back(padded_);
    } else if (used_ < converted_.size()) {
      Align(converted_[used_++], out);
    } else if (!Convert()) {
      break;
    }
  }
  return out.size() > start;
}

void LineCells::Align(const Cell& cell, Cells& out) {
  // Blanks that a conversion wrote ("zhong wen" for two characters) stay; those of the
  // line as written are measured out again.
  if (IsBlank(cell) && (cell.column != character_ || cell.tab)) {
    blankBefore_ = true;
    return;
  }
  if (cell.column != character_) {
    character_ = cell.column;
    const std::size_t index =
        cell.column >= text_.firstColumn ? cell.column - text_.firstColumn : 0;
    const std::size_t target = index >= visualBase_ && index - visualBase_ < visual_.size()
                                   ? visual_[index - visualBase_]
                                   : count_;
    if (count_ < target) {
      // The cell is no blank here: the blanks before it go out, as many at a time as a
      // piece holds.
      Flush(out);
      padding_ = target - count_;
      padded_ = cell;
      count_ = target + 1;
      blankBefore_ = false;
      return;
    }
    if (blankBefore_) Keep({' ', false, cell.column, cell.line}, out);
  }
  Keep(cell, out);
  blankBefore_ = false;
}

// Blanks at the end of what came so far are held: trailing blanks go.
void LineCells::Keep(const Cell& cell, Cells& out) {
  if (IsBlank(cell)) {
    blanks_.push_back(cell);
  } else {
    Flush(out);
    out.push_back(cell);
  }
  ++count_;
}

void LineCells::Flush(Cells& out) {
  out.insert(out.end(), blanks_.begin(), blanks_.end());
  blanks_.clear();
}

bool LineCells::Convert() {
  if (done_) return false;
  // The characters aligned already need their columns no more.
  const std::size_t waiting = converter_.NextColumn() - text_.firstColumn;
  if (waiting > visualBase_) {
    visual_.erase(visual_.begin(), visual_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         waiting - visualBase_, visual_.size())));
    visualBase_ = waiting;
  }
  const std::string_view utf8 = text_.utf8;
  const std::size_t cut = Utf8PieceEnd(utf8, read_, kPiece);
  const std::u32string chars = DecodeUtf8Leniently(utf8.substr(read_, cut - read_));
  read_ = cut;
  for (const char32_t ch : chars) {
    visual_.push_back(static_cast<std::uint32_t>(visualColumn_));
    visualColumn_ = ch == U'\t' ? (visualColumn_ / 8 + 1) * 8 : visualColumn_ + Width(ch);
  }
  done_ = read_ == utf8.size();
  converted_.clear();
  used_ = 0;
  converter_.Feed(chars, done_, converted_);
  WarnIssues(sink_.diagnostics, sink_.file, sink_.encoding, issues_);
  issues_.clear();
  return true;
}

bool CellWindow::Fetch() {
  if (line_ == nullptr) return false;
  fetched_.clear();
  if (line_->Next(fetched_)) {
    cells_.insert(cells_.end(), fetched_.begin(), fetched_.end());
    last_ = fetched_.back();
    return true;
  }
  line_ = nullptr;
  if (hyphenFrom_ < base_ + cells_.size() - front_) {
    Cell hyphen = last_;
    hyphen.byte = '-';
    cells_.push_back(hyphen);
    return true;
  }
  return false;
}

bool CellWindow::Has(std::size_t index) {
  while (index >= base_ + cells_.size() - front_) {
    if (!Fetch()) return false;
  }
  return true;
}

void CellWindow::Release(std::size_t index) {
  const std::size_t released = std::min(index > base_ ? index - base_ : 0, cells_.size() - front_);
  front_ += released;
  base_ += released;
  if (front_ >= 4096 && front_ * 2 >= cells_.size()) {
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
  }
}

std::size_t CellWindow::Size() {
  while (Fetch()) {
  }
  return base_ + cells_.size() - front_;
}

}  // namespace lumeno::publish
