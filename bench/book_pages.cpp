/*
 * Turns a published book back into pages and builds the two extremes of book size from them.
 * ReadAllPages goes through the viewer's own book session, and its result feeds either WriteText
 * or the two book builders. SmallBook only fills in a book description, while WriteLargestBook
 * also computes the layout and writes the file. The largest book is held in memory as mostly empty
 * pages and reaches the disk as two pieces with a hole between them.
 */
#include "book_pages.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "book/book_session.h"
#include "book/record_layout.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "core/cp437.h"

namespace lumeno::bench {
namespace {

namespace bw = book_writer;

using book::kDirectoryLength;
using book::kPageLength;

// The pages are default-constructed, without any lines, which keeps a chapter of many thousand
// pages cheap to hold.
bw::Chapter BlankChapter(std::int64_t pageCount, int number) {
  bw::Chapter chapter;
  chapter.title = "Chapter " + std::to_string(number);
  chapter.pages.resize(static_cast<std::size_t>(pageCount));
  return chapter;
}

// A first chapter of `firstPages` pages, then chapters of 32767 pages up to `totalPages`.
std::vector<bw::Chapter> Chapters(std::int64_t firstPages, std::int64_t totalPages) {
  // The first chapter keeps exactly `firstPages` pages and is not filled up. With 100 first pages
  // of 70000 in all, 69900 are left and become chapters of 32767, 32767 and 4366 pages.
  std::vector<bw::Chapter> chapters{BlankChapter(firstPages, 1)};
  for (std::int64_t left = totalPages - firstPages; left > 0;) {
    const auto count = std::min<std::int64_t>(left, bw::kMaxPagesPerChapter);
    chapters.push_back(BlankChapter(count, static_cast<int>(chapters.size()) + 1));
    left -= count;
  }
  return chapters;
}

// Where the pages start in a book of `chapterCount` chapters behind `viewer`.
std::int64_t FirstPageBase(const std::string& viewer, std::size_t chapterCount) {
  // One-page chapters are enough for the probe, since only the number of chapters is meant to move
  // the base. This avoids building the full book just to learn where its pages start.
  bw::Book probe;
  probe.viewer = viewer;
  probe.chapters.assign(chapterCount, BlankChapter(1, 1));
  return bw::ComputeLayout(probe).firstPageBase;
}

}  // namespace

std::vector<bw::Page> ReadAllPages() {
  auto opened = book::OpenBook();
  // The result is a variant, and a null pointer here means that it holds something other than an
  // opened book.
  auto* book = std::get_if<book::OpenedBook>(&opened);
  if (book == nullptr) throw std::runtime_error("no book in the current directory");
  std::vector<bw::Page> pages;
  const int chapters = static_cast<int>(book->chapterListItems.size());
  for (int ordinal = 1; ordinal <= chapters; ++ordinal) {
    const book::ChapterLoad chapter = book->session.LoadChapter(ordinal);
    for (int n = 1; n <= chapter.pageCount; ++n) {
      // Pages count from 1 within a chapter, so the first one is record pageBase + 1. The record
      // is held by reference, and its lines are copied into `page` before the next read.
      const book::PageRecord& record =
          book->session.ReadPage(static_cast<float>(chapter.pageBase + n));
      bw::Page page;
      for (int line = 1; line <= book::page_layout::kLineCount; ++line) {
        page.lines.emplace_back(record.line(line));
      }
      pages.push_back(std::move(page));
    }
  }
  return pages;
}

void WriteText(const std::vector<bw::Page>& pages, std::ostream& out) {
  for (const bw::Page& page : pages) {
    for (const std::string& line : page.lines) {
      // Only blanks at the end are cut, after the conversion. An empty line still writes its
      // newline, so the line count of each page holds.
      std::string text = Cp437ToUtf8(line);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out << text << '\n';
    }
  }
}

bw::Book SmallBook(std::string viewer, std::vector<bw::Page> pages) {
  bw::Book book;
  book.viewer = std::move(viewer);
  book.bookTitle = "Memory figure, small book";
  book.copyrightLine = "Pages of the Jargon File (public domain)";
  book.bookId = "SMAL";
  bw::Chapter chapter;
  chapter.title = "The first pages";
  chapter.pages = std::move(pages);
  book.chapters.push_back(std::move(chapter));
  return book;
}

std::int64_t WriteLargestBook(const std::string& path, const std::string& viewer,
                              const std::vector<bw::Page>& pages) {
  bw::Book book;
  book.viewer = viewer;
  book.bookTitle = "Memory figure, largest book";
  book.copyrightLine = "Pages of the Jargon File (public domain)";
  book.bookId = "HUGE";

  // The trailer's record number must stay below the limit, so the pages may run up to the
  // last 138-byte record before it. The directory's size depends on the chapter count,
  // which depends on the page count: settle both together.
  const auto firstPages = static_cast<std::int64_t>(pages.size());
  const std::int64_t pagesEndLimit = (bw::kRecordNumberLimit - 1) * kDirectoryLength - 1;
  std::size_t chapterCount = 1;
  std::int64_t totalPages = firstPages;
  for (int round = 0; round < 4; ++round) {
    // The quotient counts page-sized records from the start of the file, so the base, in the same
    // unit, is taken off. More chapters mean a larger directory, a higher base and fewer pages,
    // hence the repeated rounds.
    totalPages = pagesEndLimit / kPageLength - FirstPageBase(viewer, chapterCount);
    const std::int64_t rest = totalPages - firstPages;
    // Rounds up so that a partly filled last chapter counts: a rest of 32768 pages gives 2, plus
    // the first chapter makes 3.
    chapterCount = 1 + static_cast<std::size_t>((rest + bw::kMaxPagesPerChapter - 1) /
                                                bw::kMaxPagesPerChapter);
  }
  book.chapters = Chapters(firstPages, totalPages);
  // The first chapter was made with exactly `pages.size()` pages, so the copy fits and replaces
  // all its blank ones.
  std::copy(pages.begin(), pages.end(), book.chapters.front().pages.begin());
  const bw::Layout layout = bw::ComputeLayout(book);

  // Only the leading records and the trailer carry bytes; the rest stays a hole.
  const std::int64_t keepEnd = layout.PageOffset(1, static_cast<int>(pages.size()) + 1);
  // Holds everything from the start of the file up to the end of the last real page.
  bw::Piece head{0, {}};
  bw::Piece tail{layout.trailerOffset, {}};
  // The position in the file of the next span. It is right only as long as the spans arrive in
  // file order without gaps.
  std::int64_t offset = 0;
  bw::EmitBook(book, layout, [&](std::span<const std::uint8_t> bytes) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (offset < keepEnd) {
      // A span that crosses `keepEnd` is cut there: with the end at 1000, a 300-byte span at 900
      // gives 100 bytes.
      head.bytes.insert(head.bytes.end(), bytes.begin(),
                        bytes.begin() + std::min(size, keepEnd - offset));
    }
    if (offset >= layout.trailerOffset)
      tail.bytes.insert(tail.bytes.end(), bytes.begin(), bytes.end());
    offset += size;
  });
  bw::WriteSparseFile(path, layout.fileLength, {head, tail});
  return layout.fileLength;
}

}  // namespace lumeno::bench
