#include "common/test_book.h"

#include <utility>

namespace lumeno::testing {

book_writer::Book BuildBook(const BookLook& look, const std::vector<ChapterPlan>& chapters) {
  book_writer::Book book;
  book.viewer = look.viewer;
  book.bookTitle = look.title;
  book.copyrightLine = look.copyright;
  book.bookId = look.id;
  int numbered = 0;
  int position = 0;
  for (const ChapterPlan& plan : chapters) {
    ChapterPlace place{++position, plan.code};
    if (plan.code.empty()) {
      place.name = book_writer::NumberedCode(++numbered);
    } else {
      book.specialCodes.push_back(plan.code);
    }
    book_writer::Chapter chapter;
    chapter.title = plan.title.empty() ? look.chapterTitle(place) : plan.title;
    for (int page = 1; page <= plan.pages; ++page) {
      chapter.pages.push_back(book_writer::Page{look.pageLines(place, page)});
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

}  // namespace lumeno::testing
