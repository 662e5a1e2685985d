// A chapter's lines and page breaks, in reading order, made into pages of 18 lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::publish {

class ChapterPages {
 public:
  // Pages hold some line, and blank lines and page breaks at the end go.
  ChapterPages() = default;
  // From here on, before any line: the text is laid out already. Every page break closes a
  // page, an empty one too, and blank lines at the end stay.
  void LayOut() { laidOut_ = owed_ = true; }

  // A line of at most 60 characters; an empty one is blank.
  void Line(std::string text);
  void PageBreak();
  // Lines on the page being filled, and the room left on it.
  std::size_t LinesOnPage() const { return open_.lines.size(); }
  std::size_t LinesLeft() const;

  struct Result {
    std::vector<book_writer::Page> pages;  // the first 32767 of them
    std::size_t count = 0;                 // pages in the chapter, kept or not
  };
  Result Finish();

 private:
  void Close();

  bool laidOut_ = false;
  bool owed_ = false;  // laid-out text: the page between two page breaks, even an empty one
  std::vector<book_writer::Page> pages_;
  std::size_t closed_ = 0;  // pages closed, beyond those kept too
  book_writer::Page open_;
  // Where the text ended so far: the pages closed then and the lines of the page then open.
  std::size_t textPages_ = 0;
  std::size_t textLines_ = 0;
};

}  // namespace lumeno::publish
