/*
 * Collects the chapters one file yields: text is laid out on the current page flow, Take() closes
 * that flow into an untitled chapter, and Add() stores it once the caller has titled it.
 */
#include "publish/read/chapter_split.h"

#include <utility>

#include "book_writer/book.h"
#include "publish/chars/cp437_text.h"

namespace lumeno::publish {

ChapterSplit::ChapterSplit(std::string file, Diagnostics& diagnostics)
    : file_(std::move(file)),
      diagnostics_(diagnostics),
      flow_(std::make_unique<PageFlow>(file_, diagnostics_)) {}

ChapterText ChapterSplit::Take() {
  ChapterPages::Result pages = flow_->Finish();
  // Replacing the flow destroys the old one, so a reference from Flow() must not be held across
  // this call.
  flow_ = std::make_unique<PageFlow>(file_, diagnostics_);
  return {std::string(), std::move(pages.pages), pages.count};
}

void ChapterSplit::Add(ChapterText chapter) {
  // Checked before the push: the 32767th chapter still goes in, the next one throws.
  if (chapters_.size() >= static_cast<std::size_t>(book_writer::kMaxNumberedChapters)) {
    throw InputError(file_ + ": makes more than " +
                     std::to_string(book_writer::kMaxNumberedChapters) + " chapters");
  }
  chapters_.push_back(std::move(chapter));
}

}  // namespace lumeno::publish
