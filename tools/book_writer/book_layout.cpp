/*
 * Decides where each part of a book goes before any byte is written, and refuses what would not
 * fit. ComputeLayout checks the book-wide texts, codes and counts first, then places directory,
 * reserve, pages and trailer one after another, each start derived from the end before it. Special
 * chapters stand first in the list, so a chapter's index alone tells it from a numbered one.
 * Positions are kept both as byte offsets and as record numbers, counted in page lengths for pages
 * and in directory lengths for the directory and the trailer.
 */
#include "book_writer/book_layout.h"

#include "book/record_layout.h"

namespace lumeno::book_writer {
namespace {

namespace directory = book::directory_layout;
using book::kDirectoryLength;
using book::kPageLength;

// An offset already on a boundary stays where it is, zero included; one byte past it moves to the
// next boundary.
std::int64_t RoundUpToPage(std::int64_t offset) {
  return (offset + kPageLength - 1) / kPageLength * kPageLength;
}

void CheckWidth(const std::string& what, const std::string& text, book::Field field) {
  if (text.size() > field.width) {
    throw FormatError(what + " has " + std::to_string(text.size()) + " characters; at most " +
                      std::to_string(field.width) + " fit");
  }
}

void CheckSpecialCodes(const Book& book) {
  if (book.specialCodes.size() > static_cast<std::size_t>(kMaxSpecialCodes)) {
    throw FormatError("a book holds at most six special chapters, not " +
                      std::to_string(book.specialCodes.size()));
  }
  for (const auto& code : book.specialCodes) {
    // The viewer cuts the packed codes every two characters after trimming the field,
    // so a code with a space would come out changed.
    if (code.empty() || code.size() > directory::kChapterCode.width ||
        code.find(' ') != std::string::npos) {
      throw FormatError("special code \"" + code + "\" must be one or two characters, no spaces");
    }
  }
  // ComputeLayout subtracts the special codes from the chapter count in unsigned arithmetic, which
  // would wrap to a huge number without this check.
  if (book.specialCodes.size() > book.chapters.size()) {
    throw FormatError("every special code needs its chapter");
  }
}

// Pads each code but the last to full width, so that every code starts at a multiple of it: "A",
// "-C" and "B" become "A -CB". The codes must have passed CheckSpecialCodes, as resize would cut a
// longer one.
std::string PackSpecialCodes(const std::vector<std::string>& codes) {
  std::string packed;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    packed += codes[i];
    if (i + 1 < codes.size()) packed.resize((i + 1) * directory::kChapterCode.width, ' ');
  }
  return packed;
}

}  // namespace

// 7 gives "07", 100 gives "00" and 123 gives "23", so codes repeat from chapter 100 on.
std::string NumberedCode(int n) {
  const int last = n % 100;
  return std::string{static_cast<char>('0' + last / 10), static_cast<char>('0' + last % 10)};
}

std::int64_t Layout::ChapterRecordOffset(int position) const {
  return directoryOffset + (position - 1) * kDirectoryLength;
}

// A page base counts the page records before the chapter, so base 10 and page 1 make record 11,
// which starts after 10 page lengths. A position outside the list throws std::out_of_range; the
// page number is not checked against the chapter.
std::int64_t Layout::PageOffset(int position, int page) const {
  const std::int64_t record = pageBases.at(static_cast<std::size_t>(position - 1)) + page;
  return (record - 1) * kPageLength;
}

Layout ComputeLayout(const Book& book) {
  CheckWidth("the book title", book.bookTitle, directory::kBookTitle);
  CheckWidth("the copyright line", book.copyrightLine, directory::kCopyrightLine);
  CheckWidth("the book id", book.bookId, directory::kBookId);
  CheckSpecialCodes(book);
  const std::size_t specials = book.specialCodes.size();
  if (book.chapters.size() - specials > static_cast<std::size_t>(kMaxNumberedChapters)) {
    throw FormatError("a book holds at most 32767 numbered chapters");
  }
  const auto chapterCount = static_cast<std::int64_t>(book.chapters.size());
  if (book.directorySlots != 0 && book.directorySlots < chapterCount) {
    throw FormatError("the directory has fewer slots than the book has chapters");
  }

  Layout layout;
  layout.packedSpecialCodes = PackSpecialCodes(book.specialCodes);
  layout.directoryOffset = RoundUpToPage(static_cast<std::int64_t>(book.viewer.size()));
  // A book without chapters is counted as having one here, so that its directory still gets a page
  // record of slots. A slot count given by the caller is taken as it is.
  const std::int64_t slots =
      book.directorySlots != 0
          ? book.directorySlots
          : RoundUpToPage(std::max<std::int64_t>(chapterCount, 1) * kDirectoryLength) /
                kDirectoryLength;
  layout.directorySlots = static_cast<std::int32_t>(slots);
  layout.firstPageOffset = RoundUpToPage(layout.directoryOffset + slots * kDirectoryLength);

  std::int64_t pageBase = layout.firstPageOffset / kPageLength;
  for (std::size_t i = 0; i < book.chapters.size(); ++i) {
    const Chapter& chapter = book.chapters[i];
    // The chapter's own code wins, even over a special code. With two special codes, the third
    // chapter has index 2 and gets "01" unless it brings its own.
    const std::string code =
        !chapter.code.empty() ? chapter.code
                              : (i < specials ? book.specialCodes[i]
                                              : NumberedCode(static_cast<int>(i - specials) + 1));
    const std::string name = "chapter " + std::to_string(i + 1) + " (" + code + ")";
    CheckWidth("the code of " + name, code, directory::kChapterCode);
    CheckWidth("the title of " + name, chapter.title, directory::kChapterTitle);
    if (chapter.pages.size() > static_cast<std::size_t>(kMaxPagesPerChapter)) {
      throw FormatError(name + " has " + std::to_string(chapter.pages.size()) +
                        " pages; a chapter holds at most 32767");
    }
    // The base is capped before it is narrowed to 32 bits, because a huge viewer could already
    // have pushed it out of range.
    layout.chapterCodes.push_back(code);
    layout.pageBases.push_back(
        static_cast<std::int32_t>(std::min<std::int64_t>(pageBase, kRecordNumberLimit)));
    pageBase += static_cast<std::int64_t>(chapter.pages.size());
    if (pageBase >= kRecordNumberLimit) break;  // reported below
  }

  const std::int64_t pagesEnd = pageBase * kPageLength;
  // Record numbers start at 1: with 50 directory lengths before it, the trailer is record 51.
  const std::int64_t trailerRecord = pagesEnd / kDirectoryLength + 1;
  if (trailerRecord >= kRecordNumberLimit) {
    throw FormatError("the book is too large: its record numbers would reach 16,777,216");
  }
  layout.firstPageBase = static_cast<std::int32_t>(layout.firstPageOffset / kPageLength);
  layout.totalPages = static_cast<std::int32_t>(pageBase - layout.firstPageBase);
  layout.directoryBase = static_cast<std::int32_t>(layout.directoryOffset / kDirectoryLength);
  layout.trailerOffset = pagesEnd;
  layout.trailerRecord = static_cast<std::int32_t>(trailerRecord);
  layout.fileLength = pagesEnd + kDirectoryLength;
  return layout;
}

}  // namespace lumeno::book_writer
