// The pages of an open book, read one by one on a channel of their own, for the work that
// goes through the whole book (search, counts) without touching what the viewer shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "book/book_place.h"
#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_file.h"

namespace lumeno::book {

class BookPages {
 public:
  // The book `session` has open, whose chapter list has `chapterCount` entries. Opens
  // the book file once more; a failure raises the fault the viewer's own open would.
  BookPages(const BookSession& session, int chapterCount);

  int chapterCount() const { return chapterCount_; }
  // The entries of the chapter's page list; 0 for a chapter whose directory or page
  // records have numbers of 0 or less, which the viewer cannot open either.
  int PageCount(int chapter);
  // The page's entry in its chapter's page list: "03", or "003" in a chapter of more than
  // 99 pages.
  std::string PageName(BookPlace place);
  // Reads the page, as ReadPage would show it; the record is valid until the next read.
  const PageRecord& Page(BookPlace place);

 private:
  void LoadChapter(int chapter);

  RecordFile file_;
  float directoryBase_;
  int chapterCount_;
  int loaded_ = 0;  // the chapter whose record `chapter_` holds
  DirectoryRecord chapter_;
  PageRecord page_;
};

// Visits the book's pages in reading order, wrapping from the last to the first: from
// `start` itself when `startItself`, else from the page after it, until every page has
// been visited once or `visit` returns false.
void WalkPages(BookPages& pages, BookPlace start, bool startItself,
               const std::function<bool(BookPlace, const PageRecord&)>& visit);

}  // namespace lumeno::book
