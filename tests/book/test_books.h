// Books for the tests, built with the same writer as the publisher uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"

namespace lumeno::testing {

// The text of line `line` on page `page` of chapter position `chapter`, so that every
// line read back tells where it came from.
inline std::string PageLine(int chapter, int page, int line) {
  return "c" + std::to_string(chapter) + " p" + std::to_string(page) + " l" + std::to_string(line);
}

// A book with `pages[i]` pages in chapter position i + 1; the first chapters are special
// when `specials` names codes.
inline book_writer::Book SampleBook(const std::vector<int>& pages,
                                    const std::vector<std::string>& specials = {},
                                    std::size_t viewerSize = 3000) {
  const BookLook look{
      .viewer = std::string(viewerSize, '\x7f'),
      .title = "Sample Book",
      .copyright = "Copyright Sample Press",
      .id = "SMPL",
      .chapterTitle =
          [](const ChapterPlace& at) { return "Chapter at " + std::to_string(at.position); },
      .pageLines =
          [](const ChapterPlace& at, int page) {
            std::vector<std::string> lines;
            for (int l = 1; l <= book::page_layout::kLineCount; ++l) {
              lines.push_back(PageLine(at.position, page, l));
            }
            return lines;
          },
  };
  std::vector<ChapterPlan> plans;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    plans.push_back(ChapterPlan{i < specials.size() ? specials[i] : "", pages[i]});
  }
  book_writer::Book book = BuildBook(look, plans);
  book.specialCodes = specials;
  return book;
}

// `line` space-filled to the 60 characters a page line holds.
inline std::string Stored(std::string line) {
  line.resize(book::page_layout::kLineWidth, ' ');
  return line;
}

// Writes `book` to `path` and returns its layout.
inline book_writer::Layout WriteBook(const book_writer::Book& book, const std::string& path) {
  book_writer::WriteImage(path, book_writer::BuildImage(book));
  return book_writer::ComputeLayout(book);
}

}  // namespace lumeno::testing
