// The one builder of the books that tests open: chapters of a given number of pages, whose
// lines tell where they come from. Each suite chooses its own texts and page lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::testing {

// A chapter to build: its special code ("" for a numbered one), its pages, and its title
// ("" for the book's default title).
struct ChapterPlan {
  std::string code;
  int pages = 0;
  std::string title = {};
};

// Where a chapter stands: its 1-based list position and its name (its special code, or
// the number it is shown under, "01" ...).
struct ChapterPlace {
  int position = 0;
  std::string name;
};

// The texts of a test book and how its chapters and pages read.
struct BookLook {
  std::string viewer;
  std::string title;
  std::string copyright;
  std::string id;
  std::function<std::string(const ChapterPlace&)> chapterTitle;
  // The lines of page `page` (1-based) of a chapter.
  std::function<std::vector<std::string>(const ChapterPlace&, int page)> pageLines;
};

// The special chapters (those with a code) take the codes in their order.
book_writer::Book BuildBook(const BookLook& look, const std::vector<ChapterPlan>& chapters);

}  // namespace lumeno::testing
