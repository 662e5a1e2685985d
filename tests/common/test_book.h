// The one builder of the books that tests open: chapters of a given number of pages, whose
// lines tell where they come from, in one default look that a suite may change.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "book_writer/book.h"
#include "book_writer/book_layout.h"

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

// The look most tests share: a stand-in viewer, "Fixture Book" by "(c) Fixture", chapters
// titled "Chapter <name>", and pages whose line 1 reads "<name> p<page>" and line 2
// "second line", so that the screen tells which page it shows.
BookLook DefaultLook();

// The special chapters (those with a code) take the codes in their order.
book_writer::Book BuildBook(const BookLook& look, const std::vector<ChapterPlan>& chapters);
// The same in the default look.
book_writer::Book BuildBook(const std::vector<ChapterPlan>& chapters);

// The text of line `line` on page `page` of chapter position `chapter`, so that every
// line read back tells where it came from.
std::string PageLine(int chapter, int page, int line);

// A book in the default look with `pages[i]` pages in chapter position i + 1, every line
// of them a PageLine, behind a viewer of `viewerSize` bytes; the first chapters are
// special when `specials` names codes.
book_writer::Book SampleBook(const std::vector<int>& pages,
                             const std::vector<std::string>& specials = {},
                             std::size_t viewerSize = 3000);

// `line` space-filled to the 60 characters a page line holds.
std::string Stored(std::string line);

// Writes `book` to `path` and returns its layout.
book_writer::Layout WriteBook(const book_writer::Book& book, const std::string& path);

}  // namespace lumeno::testing
