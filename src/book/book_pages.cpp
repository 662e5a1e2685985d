/*
 * Turns a place in the book's two lists into record numbers: the directory base plus the chapter
 * gives the chapter's record, and that record's page base plus the page gives the page's. The
 * chapter record last read is kept, so successive pages of one chapter share it.
 */
#include "book/book_pages.h"

#include <algorithm>
#include <cstdint>

#include "core/single.h"

namespace lumeno::book {

BookPages::BookPages(const BookSession& session, int chapterCount)
    : file_(session.bookFileName()),
      directoryBase_(session.directoryBase()),
      chapterCount_(std::max(0, chapterCount)) {}

void BookPages::LoadChapter(int chapter) {
  if (chapter == loaded_) return;
  const std::int32_t record = RoundToInt32(directoryBase_ + static_cast<float>(chapter));
  if (record <= 0) {
    chapter_ = DirectoryRecord{};
  } else {
    file_.ReadRecord(record, chapter_.bytes());
  }
  loaded_ = chapter;
}

int BookPages::PageCount(int chapter) {
  if (chapter < 1 || chapter > chapterCount_) return 0;
  if (RoundToInt32(directoryBase_ + static_cast<float>(chapter)) <= 0) return 0;
  LoadChapter(chapter);
  // Page 1 is record base + 1, worked out in 64 bits because that sum can pass INT32_MAX. The cap
  // keeps base + page within 32 bits: a base of INT32_MAX - 1 leaves one page at most.
  const std::int64_t base = chapter_.pageBase();
  if (base + 1 <= 0) return 0;
  return static_cast<int>(
      std::min<std::int64_t>(ListedPageCount(chapter_.pageCount()), INT32_MAX - base));
}

std::string BookPages::PageName(BookPlace place) {
  LoadChapter(place.chapter);
  return PageListText(place.page, chapter_.pageCount());
}

const PageRecord& BookPages::Page(BookPlace place) {
  LoadChapter(place.chapter);
  file_.ReadRecord(AddInt32(chapter_.pageBase(), place.page), page_.bytes());
  return page_;
}

void WalkPages(BookPages& pages, BookPlace start, bool startItself,
               const std::function<bool(BookPlace, const PageRecord&)>& visit) {
  const int chapters = pages.chapterCount();
  if (chapters == 0) return;
  const int first = std::clamp(start.chapter, 1, chapters);
  // The start chapter comes twice: its pages from the start on, then those before it.
  const int from = startItself ? start.page : start.page + 1;
  // From page 3 of chapter 2 of 3: page 3 on, chapter 3, chapter 1, then pages 1 and 2. Without
  // the start itself `from` is 4, so page 3 comes last.
  for (int k = 0; k <= chapters; ++k) {
    const int chapter = (first - 1 + k) % chapters + 1;
    const int count = pages.PageCount(chapter);
    const int low = k == 0 ? std::max(1, from) : 1;
    const int high = k == chapters ? std::min(count, from - 1) : count;
    for (int page = low; page <= high; ++page) {
      const BookPlace place{chapter, page};
      if (!visit(place, pages.Page(place))) return;
    }
  }
}

}  // namespace lumeno::book
