/*
 * Builds the fixed-size records of a book in memory: chapter records, the trailer and pages. Each
 * encoder starts from a filled array and then places its fields with the Put functions, so the
 * starting fill decides what the bytes between fields hold. Text that is too wide throws
 * FormatError instead of being cut, while the number and raw byte writers rely on the caller for a
 * range that fits.
 */
#include "book_writer/record_encoding.h"

#include <algorithm>
#include <bit>
#include <string>

namespace lumeno::book_writer {

// Shifting the value byte by byte gives the same order on any processor: 258 is written as 2, 1,
// 0, 0. Negative values keep their two's complement bits.
void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

// Passes on the bits of the float, not its value rounded to an integer: 2.0 is written as the
// bytes 00 00 00 40 in hexadecimal.
void PutSingle(std::span<std::uint8_t> bytes, std::size_t offset, float value) {
  PutInt32(bytes, offset, std::bit_cast<std::int32_t>(value));
}

void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
             std::string_view text) {
  // Without this check the copy below would run past the field into the one after it. An empty
  // text passes and leaves the field all spaces, which the page encoder uses for its blank parts.
  if (text.size() > width) {
    throw FormatError("\"" + std::string(text) + "\" is longer than its field of " +
                      std::to_string(width) + " characters");
  }
  const auto field = bytes.subspan(offset, width);
  std::fill(field.begin(), field.end(), std::uint8_t{' '});
  std::transform(text.begin(), text.end(), field.begin(),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

void PutText(std::span<std::uint8_t> bytes, book::Field field, std::string_view text) {
  PutText(bytes, field.offset, field.width, text);
}

void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset,
              std::span<const std::uint8_t> raw) {
  std::copy(raw.begin(), raw.end(), bytes.subspan(offset, raw.size()).begin());
}

DirectoryBytes EncodeChapterRecord(std::int32_t pageBase, std::int32_t pageCount,
                                   std::string_view chapterCode, std::string_view title) {
  using namespace book::directory_layout;
  DirectoryBytes record{};
  // Chapter records are filled with spaces and the trailer with zeros, so bytes that no field
  // covers differ between the two although they share one layout.
  std::fill(record.begin(), record.end(), std::uint8_t{' '});
  PutInt32(record, kPageBase.offset, pageBase);
  // With base 10 and 5 pages this is 15, the base of the chapter that follows, as the pages run
  // without gaps.
  PutInt32(record, kNextPageBase.offset, pageBase + pageCount);
  PutInt32(record, kPageCount.offset, pageCount);
  PutText(record, kChapterCode, chapterCode);
  PutText(record, kChapterTitle, title);
  PutInt32(record, kChapterRecordCount.offset, 0);
  PutInt32(record, kReserved.offset, 0);
  return record;
}

DirectoryBytes EncodeTrailer(const TrailerFields& trailer) {
  using namespace book::directory_layout;
  DirectoryBytes record{};
  PutInt32(record, kDirectoryBase.offset, trailer.directoryBase);
  PutInt32(record, kTotalPages.offset, trailer.totalPages);
  PutInt32(record, kFirstPageBase.offset, trailer.firstPageBase);
  PutText(record, kLastChapterCode, trailer.lastChapterCode);
  PutText(record, kCopyrightLine, trailer.copyrightLine);
  PutInt32(record, kChapterRecordCount.offset, trailer.chapterRecordCount);
  PutInt32(record, kReserved.offset, 0);
  PutText(record, kBookId, trailer.bookId);
  PutText(record, kSpecialCodes, trailer.specialCodes);
  PutText(record, kBookTitle, trailer.bookTitle);
  return record;
}

PageBytes EncodePageRecord(const Page& page, std::string_view chapterCode) {
  using namespace book::page_layout;
  if (page.lines.size() > static_cast<std::size_t>(kLineCount)) {
    throw FormatError("a page holds at most " + std::to_string(kLineCount) + " lines");
  }
  PageBytes record{};
  PutSingle(record, kCodeV.offset, 2.0f);
  PutSingle(record, kCodeB.offset, 0.0f);
  PutSingle(record, kCodeS.offset, 0.0f);
  // The reserved field stays zero; each blank block is its spaces, then zero bytes.
  for (std::size_t block = 0; block < kBlankBlockCount; ++block) {
    PutText(record, kBlankBlocks.offset + kBlankBlockLength * block, kBlankBlockSpaces, "");
  }
  PutText(record, kPageChapterCode, chapterCode);
  // Runs over the full line count, so the lines a short page lacks are written as spaces and do
  // not stay zero.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kLineCount); ++i) {
    const std::string_view line = i < page.lines.size() ? page.lines[i] : std::string_view{};
    PutText(record, kLines.offset + kLineWidth * i, kLineWidth, line);
  }
  // The tail: zero bytes around its two spaces.
  PutText(record, kTailSpaces, "");
  return record;
}

}  // namespace lumeno::book_writer
