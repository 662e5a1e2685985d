// Text laid out in lines of 60 columns and pages of 18 lines: paragraphs filled word by
// word, laid-out lines kept as they are, both in time linear in the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "publish/chars/cp437_text.h"
#include "publish/chars/diagnostics.h"
#include "publish/layout/chapter_pages.h"

namespace lumeno::publish {

class CellWindow;

struct Word {
  Cells cells;
  bool lineBreakBefore = false;  // a hard line break inside the paragraph
};

class PageFlow {
 public:
  // Warnings name `file`.
  PageFlow(std::string file, Diagnostics& diagnostics)
      : file_(std::move(file)), diagnostics_(diagnostics) {}

  // Words filled into lines greedily: the first line after `firstLead` (blanks, a list's
  // bullet), the others after `lead`. A word wider than its line is broken, with a warning.
  void Paragraph(const std::vector<Word>& words, const std::string& firstLead,
                 const std::string& lead);
  // The same, word by word: a paragraph of any length costs its line being filled. With a
  // `trail` (a box's side), every line is filled to the room before it and ends with it.
  void BeginParagraph(std::string firstLead, std::string lead, std::string trail = {});
  void AddWord(const Cells& word, bool lineBreakBefore = false);
  void EndParagraph();
  // A line as it is, after `lead`; wider than the page, it goes on in lines indented like
  // it and marked "» " as going on, with a warning.
  void LaidOut(const Cells& line, const std::string& lead = {});
  // The same for the cells of `line` from `first` on, taken as they come.
  void LaidOut(CellWindow& line, std::size_t first);
  // A word of `cells` from `from` to the next blank or the line's end, longer than a line,
  // placed as AddWord places it while its cells come; returns where it ends.
  std::size_t AddLongWord(CellWindow& cells, std::size_t from);
  void Blank();
  void PageBreak();
  // The next `lines` go on one page: a heading, its rule and the start of its text. A page
  // with too little room left ends here.
  void KeepTogether(std::size_t lines);
  // Nothing on the page yet, at the start or after a page break.
  bool AtLineStart() const { return atLineStart_; }
  // Before any line: the text is laid out already, every page break closes a page, an
  // empty one too (see ChapterPages).
  void LayOut() { pages_.LayOut(); }

  ChapterPages::Result Finish() { return pages_.Finish(); }

 private:
  void Line(std::string text) {
    pages_.Line(std::move(text));
    atLineStart_ = false;
  }
  void Warn(const Cell& at, WarningKind kind, std::string text, std::string group);
  void StartLine();
  void FlushLine();
  void Place(const Cells& word, std::size_t from, std::size_t to, bool glued);
  std::string Trailed(std::string line) const;

  std::string file_;
  Diagnostics& diagnostics_;
  ChapterPages pages_;
  bool atLineStart_ = true;
  // The paragraph being filled.
  std::string firstLead_;
  std::string lead_;
  std::string trail_;
  std::size_t width_ = book::page_layout::kLineWidth;  // the room before the trail
  std::string current_;
  bool empty_ = true;  // nothing but the lead in `current_`
  bool firstLine_ = true;
};

}  // namespace lumeno::publish
