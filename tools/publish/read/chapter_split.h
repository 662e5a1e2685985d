// The chapters one file makes, as both readers (text and Markdown) make them: the pages of
// each from its page flow, and no more chapters than a book holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "publish/chars/diagnostics.h"
#include "publish/layout/page_flow.h"
#include "publish/read/chapter_text.h"

namespace lumeno::publish {

class ChapterSplit {
 public:
  // Warnings and errors name `file`.
  ChapterSplit(std::string file, Diagnostics& diagnostics);

  // Where the chapter being made is laid out.
  PageFlow& Flow() { return *flow_; }
  // Its pages so far, taken off: the next chapter starts on a flow of its own.
  ChapterText Take();
  // A chapter the file makes; past 32767 of them, InputError.
  void Add(ChapterText chapter);
  std::size_t Count() const { return chapters_.size(); }

  std::vector<ChapterText> Chapters() && { return std::move(chapters_); }

 private:
  std::string file_;
  Diagnostics& diagnostics_;
  std::unique_ptr<PageFlow> flow_;
  std::vector<ChapterText> chapters_;
};

}  // namespace lumeno::publish
