/*
 * Checks the book writer at three levels: single records encoded from given values, the layout
 * computed from a whole book, and the image built from the same book. The record tests pin fields
 * to byte offsets, and the layout test then reads the image with the same offsets, so a field that
 * moves has to change in both. Byte ranges are checked for their filling too, because some unused
 * parts hold blanks and others zeros. The last tests change valid input to just past a limit and
 * expect a FormatError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "book/little_endian.h"
#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"

namespace lumeno::book_writer {
namespace {

using book::ReadInt32;
using book::ReadSingle;
using book::ReadText;

// The range is half open, from `from` up to but not including `to`, so neighbouring fields can
// share a bound. `to` must not be past the end of `bytes`.
bool AllBytes(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to,
              std::uint8_t value) {
  return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes.begin() + static_cast<std::ptrdiff_t>(to),
                     [value](std::uint8_t b) { return b == value; });
}

// A page record is 1242 bytes: five blocks of 14 bytes from 16, the chapter code at 86, 18 lines
// of 60 from 98, and the rest from 1178.
TEST(RecordEncoding, PageRecordFillsEveryField) {
  const PageBytes page = EncodePageRecord(Page{{"first line", "", "third"}}, "07");
  EXPECT_EQ(ReadSingle(page, 0), 2.0f);
  EXPECT_EQ(ReadSingle(page, 4), 0.0f);
  EXPECT_EQ(ReadSingle(page, 8), 0.0f);
  EXPECT_TRUE(AllBytes(page, 12, 16, 0));
  // Twelve blanks and two zeros per block; the last block covers 72-85 and so ends where the
  // chapter code starts.
  for (std::size_t block = 0; block < 5; ++block) {
    EXPECT_TRUE(AllBytes(page, 16 + 14 * block, 28 + 14 * block, ' ')) << block;
    EXPECT_TRUE(AllBytes(page, 28 + 14 * block, 30 + 14 * block, 0)) << block;
  }
  EXPECT_EQ(ReadText(page, 86, 12), "07          ");
  EXPECT_EQ(ReadText(page, 98, 60), testing::Stored("first line"));
  EXPECT_EQ(ReadText(page, 158, 60), std::string(60, ' '));
  EXPECT_EQ(ReadText(page, 218, 5), "third");
  // The 18th line, at 98 + 1020 = 1118. Lines the page doesn't have are blanks up to 1178, not
  // zeros.
  EXPECT_EQ(ReadText(page, 98 + 17 * 60, 60), std::string(60, ' '));
  EXPECT_TRUE(AllBytes(page, 1178, 1238, 0));
  EXPECT_TRUE(AllBytes(page, 1238, 1240, ' '));
  EXPECT_TRUE(AllBytes(page, 1240, 1242, 0));
}

// The second number is the base of the chapter after it: 149 and 25 pages give 174. Bytes 76-137
// hold text in the trailer, which has the same size, and are blank here.
TEST(RecordEncoding, ChapterRecordLeavesTheTrailerFieldsBlank) {
  const DirectoryBytes record = EncodeChapterRecord(149, 25, "-C", "Contents");
  EXPECT_EQ(ReadInt32(record, 0), 149);
  EXPECT_EQ(ReadInt32(record, 4), 174);
  EXPECT_EQ(ReadInt32(record, 8), 25);
  EXPECT_EQ(ReadText(record, 12, 2), "-C");
  EXPECT_EQ(ReadText(record, 14, 54), testing::Stored("Contents").substr(0, 54));
  EXPECT_TRUE(AllBytes(record, 68, 76, 0));
  EXPECT_TRUE(AllBytes(record, 76, 138, ' '));
}

TEST(RecordEncoding, TrailerFields) {
  const DirectoryBytes trailer = EncodeTrailer({.directoryBase = 1305,
                                                .totalPages = 399,
                                                .firstPageBase = 149,
                                                .lastChapterCode = "22",
                                                .copyrightLine = "(c) Press",
                                                .chapterRecordCount = 23,
                                                .bookId = "BOOK",
                                                .specialCodes = "-C",
                                                .bookTitle = "Title"});
  EXPECT_EQ(ReadInt32(trailer, 0), 1305);
  EXPECT_EQ(ReadInt32(trailer, 4), 399);
  EXPECT_EQ(ReadInt32(trailer, 8), 149);
  EXPECT_EQ(ReadText(trailer, 12, 2), "22");
  EXPECT_TRUE(ReadText(trailer, 14, 54).starts_with("(c) Press "));
  EXPECT_EQ(ReadInt32(trailer, 68), 23);
  EXPECT_TRUE(AllBytes(trailer, 72, 76, 0));
  EXPECT_EQ(ReadText(trailer, 76, 4), "BOOK");
  EXPECT_EQ(ReadText(trailer, 80, 12), "-C          ");
  EXPECT_EQ(ReadText(trailer, 92, 46), testing::Stored("Title").substr(0, 46));
}

// Traces one small book through the layout. The directory counts in records of 138 bytes and the
// pages in records of 1242, nine times as much, so both bases can be worked out from the byte
// offsets.
TEST(BookLayout, RecordsOnTheirBoundariesAndPagesWithoutGaps) {
  Book book = testing::SampleBook({3, 0, 5}, {"-C"}, 2484);  // exactly two page records
  const Layout layout = ComputeLayout(book);
  EXPECT_EQ(layout.directoryOffset, 2484);
  // 2484 / 138 = 18.
  EXPECT_EQ(layout.directoryBase, 18);
  // Three chapters would need three slots; rounding up to nine fills one page record, so that the
  // first page falls on a multiple of 1242.
  EXPECT_EQ(layout.directorySlots, 9);  // whole page records
  EXPECT_EQ(layout.firstPageOffset, 2484 + 1242);
  EXPECT_EQ(layout.firstPageBase, 3);
  // The first page is at 3726 / 1242 = 3. Three pages later comes 6, and the chapter with no pages
  // leaves the next one at 6 as well.
  EXPECT_EQ(layout.pageBases, (std::vector<std::int32_t>{3, 6, 6}));
  EXPECT_EQ(layout.totalPages, 8);
  EXPECT_EQ(layout.trailerOffset, (3 + 8) * 1242);
  EXPECT_EQ(layout.fileLength % 138, 0);
  // The one special code names the first chapter, and the numbers for the others start at "01".
  EXPECT_EQ(layout.chapterCodes, (std::vector<std::string>{"-C", "01", "02"}));

  const std::vector<std::uint8_t> image = BuildImage(book);
  ASSERT_EQ(static_cast<std::int64_t>(image.size()), layout.fileLength);
  EXPECT_TRUE(AllBytes(image, 0, 2484, 0x7f));  // the viewer, untouched
  for (int k = 1; k <= 3; ++k) {
    const auto at = static_cast<std::size_t>(layout.ChapterRecordOffset(k));
    // The last chapter has no successor, so its next base is the end of the pages: 3 + 8 = 11.
    const std::int32_t next = k < 3 ? layout.pageBases[static_cast<std::size_t>(k)] : 11;
    EXPECT_EQ(ReadInt32(image, at + 4), next) << k;  // nextPageBase is the next pageBase
  }
  EXPECT_TRUE(AllBytes(image, static_cast<std::size_t>(layout.ChapterRecordOffset(4)),
                       static_cast<std::size_t>(layout.firstPageOffset), 0));  // kept slots
  EXPECT_EQ(ReadText(image, static_cast<std::size_t>(layout.PageOffset(3, 5)) + 98, 8), "c3 p5 l1");
  EXPECT_EQ(ReadText(image, static_cast<std::size_t>(layout.trailerOffset) + 12, 2), "02");
}

// "A" is stored as "A " so that "BC" starts at the third character; the "D" at the end has nothing
// behind it to keep in place.
TEST(BookLayout, OneCharacterCodesArePaddedExceptTheLast) {
  Book book = testing::SampleBook({1, 1, 1}, {"A", "BC", "D"});
  const Layout layout = ComputeLayout(book);
  EXPECT_EQ(layout.packedSpecialCodes, "A BCD");
}

TEST(BookLayout, RefusesWhatTheFormatCannotHold) {
  const std::vector<std::pair<const char*, std::function<void(Book&)>>> table = {
      {"book title", [](Book& b) { b.bookTitle.assign(47, 'x'); }},
      {"copyright", [](Book& b) { b.copyrightLine.assign(55, 'x'); }},
      {"book id", [](Book& b) { b.bookId = "ABCDE"; }},
      {"seven codes", [](Book& b) { b.specialCodes.assign(7, "X"); }},
      {"code with a space", [](Book& b) { b.specialCodes = {"A "}; }},
      {"three-character code", [](Book& b) { b.specialCodes = {"ABC"}; }},
      {"empty code", [](Book& b) { b.specialCodes = {""}; }},
      {"codes without chapters",
       [](Book& b) {
         b.specialCodes = {"A", "B", "C"};
       }},
      {"chapter title", [](Book& b) { b.chapters[0].title.assign(55, 'x'); }},
      {"32768 pages", [](Book& b) { b.chapters[0].pages.resize(32768); }},
      {"too few slots", [](Book& b) { b.directorySlots = 1; }},
      {"record numbers past 2^24", [](Book& b) { b.directorySlots = 16'777'216; }},
  };
  for (const auto& [name, damage] : table) {
    Book book = testing::SampleBook({1, 1});
    damage(book);
    EXPECT_THROW(ComputeLayout(book), FormatError) << name;
  }
  // The largest count that is taken, one below the refused 32768, so the limit is pinned from both
  // sides.
  Book full = testing::SampleBook({1});
  full.chapters[0].pages.resize(32767);
  EXPECT_NO_THROW(ComputeLayout(full));
}

// 60 columns and 18 lines are the most a page record has room for; 61 and 19 are refused, not cut.
TEST(RecordEncoding, RefusesOverlongLinesAndPages) {
  EXPECT_THROW(EncodePageRecord(Page{{std::string(61, 'x')}}, "01"), FormatError);
  EXPECT_THROW(EncodePageRecord(Page{std::vector<std::string>(19)}, "01"), FormatError);
  EXPECT_NO_THROW(EncodePageRecord(Page{{std::string(60, 'x')}}, "01"));
}

}  // namespace
}  // namespace lumeno::book_writer
