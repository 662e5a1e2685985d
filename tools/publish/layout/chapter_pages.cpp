#include "publish/layout/chapter_pages.h"

#include <utility>

#include "book/record_layout.h"

namespace lumeno::publish {
namespace {

constexpr auto kMostKept = static_cast<std::size_t>(book_writer::kMaxPagesPerChapter);
constexpr auto kPageLines = static_cast<std::size_t>(book::page_layout::kLineCount);

}  // namespace

void ChapterPages::Line(std::string text) {
  const bool blank = text.empty();
  open_.lines.push_back(std::move(text));
  owed_ = false;
  if (!blank) {
    textPages_ = closed_;
    textLines_ = open_.lines.size();
  }
  if (open_.lines.size() == kPageLines) Close();
}

std::size_t ChapterPages::LinesLeft() const {
  return kPageLines - open_.lines.size();
}

void ChapterPages::PageBreak() {
  Close();
  owed_ = laidOut_;
}

// A chapter over the limit is refused; its pages past the limit are only counted.
void ChapterPages::Close() {
  if (owed_ || !open_.lines.empty()) {
    if (pages_.size() < kMostKept) pages_.push_back(std::move(open_));
    ++closed_;
  }
  open_ = {};
  owed_ = false;
}

ChapterPages::Result ChapterPages::Finish() {
  if (laidOut_) {
    Close();
    return {std::move(pages_), closed_};
  }
  // What follows the text is blank: the page the text ended on is cut back to it.
  book_writer::Page last;
  if (textPages_ == closed_) {
    last = std::move(open_);
  } else if (textPages_ < pages_.size()) {
    last = std::move(pages_[textPages_]);
  }
  last.lines.resize(textLines_);
  if (pages_.size() > textPages_) pages_.resize(textPages_);
  const std::size_t count = textPages_ + (textLines_ > 0 ? 1 : 0);
  if (textLines_ > 0 && pages_.size() == textPages_ && pages_.size() < kMostKept) {
    pages_.push_back(std::move(last));
  }
  open_ = {};
  return {std::move(pages_), count};
}

}  // namespace lumeno::publish
