/*
 * Turns short chapter plans into whole books in memory and writes them out through the book
 * writer. The BuildBook overloads and SampleBook end in the same loop, which asks the look for
 * each title and page; SampleBook swaps in its own viewer and page lines first. WriteBook then
 * stores the finished book as an image.
 */
#include "common/test_book.h"

#include <utility>

#include "book/record_layout.h"
#include "book_writer/book_image.h"

namespace lumeno::testing {

BookLook DefaultLook() {
  return BookLook{
      .viewer = std::string(3000, 'X'),
      .title = "Fixture Book",
      .copyright = "(c) Fixture",
      .id = "FIXT",
      .chapterTitle = [](const ChapterPlace& at) { return "Chapter " + at.name; },
      .pageLines =
          [](const ChapterPlace& at, int page) {
            return std::vector<std::string>{at.name + " p" + std::to_string(page), "second line"};
          },
  };
}

book_writer::Book BuildBook(const BookLook& look, const std::vector<ChapterPlan>& chapters) {
  book_writer::Book book;
  book.viewer = look.viewer;
  book.bookTitle = look.title;
  book.copyrightLine = look.copyright;
  book.bookId = look.id;
  // `position` counts every chapter, `numbered` only those without a code. Plans with codes "",
  // "AB", "" stand at positions 1, 2, 3 and take the numbers 1 and 2 for the first and last.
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

book_writer::Book BuildBook(const std::vector<ChapterPlan>& chapters) {
  return BuildBook(DefaultLook(), chapters);
}

std::string PageLine(int chapter, int page, int line) {
  return "c" + std::to_string(chapter) + " p" + std::to_string(page) + " l" + std::to_string(line);
}

book_writer::Book SampleBook(const std::vector<int>& pages,
                             const std::vector<std::string>& specials, std::size_t viewerSize) {
  BookLook look = DefaultLook();
  look.viewer = std::string(viewerSize, '\x7f');
  look.pageLines = [](const ChapterPlace& at, int page) {
    std::vector<std::string> lines;
    for (int l = 1; l <= book::page_layout::kLineCount; ++l) {
      lines.push_back(PageLine(at.position, page, l));
    }
    return lines;
  };
  std::vector<ChapterPlan> plans;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    plans.push_back(ChapterPlan{i < specials.size() ? specials[i] : "", pages[i]});
  }
  book_writer::Book book = BuildBook(look, plans);
  // Replaces the codes BuildBook gathered with the list as given, so that codes beyond the number
  // of chapters are in the book too.
  book.specialCodes = specials;
  return book;
}

// A longer line is cut to the width, a shorter one padded.
std::string Stored(std::string line) {
  line.resize(book::page_layout::kLineWidth, ' ');
  return line;
}

// The layout is computed from the book in memory, not read back from the file.
book_writer::Layout WriteBook(const book_writer::Book& book, const std::string& path) {
  book_writer::WriteImage(path, book_writer::BuildImage(book));
  return book_writer::ComputeLayout(book);
}

}  // namespace lumeno::testing
