// Pages, lines and words, counted page by page as the search reads them.
#pragma once

#include <cstdint>

#include "book/book_pages.h"

namespace lumeno::book {

struct TextCount {
  std::int64_t pages = 0;
  std::int64_t lines = 0;  // lines that show anything but blanks
  std::int64_t words = 0;  // runs of non-blanks that hold a letter or a digit
  TextCount& operator+=(const TextCount& other);
  bool operator==(const TextCount&) const = default;
};

TextCount CountPage(const PageRecord& page);
TextCount CountChapter(BookPages& pages, int chapter);
TextCount CountBook(BookPages& pages);

}  // namespace lumeno::book
