// The open book: trailer values, the one directory and page record, the page channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_file.h"
#include "core/build_constants.h"

namespace lumeno::book {

struct ChapterLoad {
  std::int32_t pageBase = 0;
  std::int32_t pageCount = 0;
  std::string chapterTitle;  // trimmed
  std::vector<std::string> pageListItems;
};

class BookSession {
 public:
  BookSession() = default;  // no book: all records zero, no file open

  const std::string& bookFileName() const { return bookFileName_; }
  float directoryBase() const { return directoryBase_; }
  float numberedChapterCount() const { return numberedChapterCount_; }
  const std::string& bookTitle() const { return bookTitle_; }
  const std::string& copyrightLine() const { return copyrightLine_; }
  const std::string& bookId() const { return bookId_; }  // the trailer's, trimmed
  const DirectoryRecord& currentChapter() const { return currentChapter_; }
  const PageRecord& currentPage() const { return currentPage_; }

  // Closes and reopens the book, reads directory record directoryBase + ordinal, and
  // leaves the page channel open.
  ChapterLoad LoadChapter(int ordinal);
  // Reads page record `record` (rounded) on the page channel into currentPage.
  const PageRecord& ReadPage(float record);
  // Closes every file of the book.
  void CloseFiles();

 private:
  friend struct BookOpener;
  std::string bookFileName_;
  float directoryBase_ = 0;
  float numberedChapterCount_ = 0;
  std::string bookTitle_;
  std::string copyrightLine_;
  std::string bookId_;
  DirectoryRecord currentChapter_;
  PageRecord currentPage_;
  std::optional<RecordFile> pageChannel_;
};

struct OpenedBook {
  BookSession session;
  std::vector<std::string> chapterListItems;
};

struct BookMissing {
  // The three-line text, joined by character 13.
  static std::string Text(std::string_view namePattern = build::kBookFilePattern);
};

// Searches each of `directories` in turn for `namePattern` and reads the trailer of the first
// book found. A directory after the first that cannot be searched counts as holding none.
std::variant<OpenedBook, BookMissing> OpenBook(
    std::string_view namePattern = build::kBookFilePattern,
    const std::vector<std::string>& directories = {"."});

// Reads the trailer of the book in `path`, which every later open of the session uses.
OpenedBook OpenBookFile(std::string path);

// The entries of the page list of a chapter with `pageCount` pages: the count's low 16
// bits, taken as a signed number; none when that is 0 or less.
int ListedPageCount(std::int32_t pageCount);
// The page list's text for page `n` of such a chapter: "01" ... "99", and "001" ... "099",
// "100" ... in a chapter of more than 99 pages.
std::string PageListText(int n, std::int32_t pageCount);

// Removes leading and trailing spaces (0x20) only.
std::string_view TrimSpaces(std::string_view text);
// The special chapters' codes a trailer lists: its field trimmed and cut every two
// characters, spaces inside included.
std::vector<std::string> SpecialCodes(const DirectoryRecord& trailer);

}  // namespace lumeno::book
