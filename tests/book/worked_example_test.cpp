// The example book of the format: 23 chapters, 399 pages, 680,754 bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "book/book_session.h"
#include "book/little_endian.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "common/test_book.h"
#include "common/work_dir.h"

namespace lumeno::book {
namespace {

book_writer::Book ExampleBook() {
  // One special chapter and 22 numbered ones, 399 pages in all.
  std::vector<int> pages(23, 17);
  // 25 + 22 * 17 gives the 399 pages.
  pages[0] = 25;
  book_writer::Book book = testing::SampleBook(pages, {"-C"}, 180'000);
  // Nine 138-byte directory records fill one 1242-byte page record, so a multiple of nine slots
  // makes the first page start on a page record boundary: 36 slots take four page records.
  book.directorySlots = 36;  // 23 chapters and 13 kept free
  return book;
}

// Offsets count bytes; bases count the whole records before an area: 145 * 1242 = 180,090 and
// 180,090 / 138 = 1305. The first page base is 145 + 4 = 149, and 149 + 399 = 548 page records
// precede the trailer.
TEST(WorkedExample, LayoutMatchesTheExample) {
  const book_writer::Layout layout = book_writer::ComputeLayout(ExampleBook());
  EXPECT_EQ(layout.directoryOffset, 180'090);  // 145 page records
  EXPECT_EQ(layout.directoryBase, 1305);
  EXPECT_EQ(layout.firstPageOffset, 185'058);  // 36 directory records later
  EXPECT_EQ(layout.firstPageBase, 149);
  EXPECT_EQ(layout.totalPages, 399);
  EXPECT_EQ(layout.trailerOffset, 680'616);  // 548 page records
  EXPECT_EQ(layout.fileLength, 680'754);
  // Record numbers start at 1: 680,616 / 138 = 4932 records come before the trailer.
  EXPECT_EQ(layout.trailerRecord, 4933);
  EXPECT_EQ(layout.pageBases.back() + 17, 548);  // the last nextPageBase
}

class WorkedExampleFile : public testing::InWorkDir {};

TEST_F(WorkedExampleFile, RecordsSitAtTheirOffsetsAndReadBack) {
  const book_writer::Book book = ExampleBook();
  const std::vector<std::uint8_t> image = book_writer::BuildImage(book);
  // A wrong size ends the test here, since the reads below use fixed offsets into the image.
  ASSERT_EQ(image.size(), 680'754u);
  book_writer::WriteImage(In("pagoruna.EXE"), image);

  const std::span<const std::uint8_t> bytes(image);
  // Trailer: directoryBase, totalPages, firstPageBase, lastChapterCode, count, codes.
  EXPECT_EQ(ReadInt32(bytes, 680'616), 1305);
  EXPECT_EQ(ReadInt32(bytes, 680'616 + 4), 399);
  EXPECT_EQ(ReadInt32(bytes, 680'616 + 8), 149);
  EXPECT_EQ(ReadText(bytes, 680'616 + 12, 2), "22");
  EXPECT_EQ(ReadInt32(bytes, 680'616 + 68), 23);
  EXPECT_EQ(ReadText(bytes, 680'616 + 80, 12), "-C          ");
  // First chapter record and first page.
  EXPECT_EQ(ReadInt32(bytes, 180'090), 149);
  EXPECT_EQ(ReadInt32(bytes, 180'090 + 4), 149 + 25);
  EXPECT_EQ(ReadText(bytes, 180'090 + 12, 2), "-C");
  EXPECT_EQ(ReadSingle(bytes, 185'058), 2.0f);
  EXPECT_EQ(ReadText(bytes, 185'058 + 98, 8), "c1 p1 l1");

  // The search covers just this test's directory. `opened` and `session` refer into `result`,
  // which must outlive them.
  auto result = OpenBook(build::kBookFilePattern, Here());
  ASSERT_TRUE(std::holds_alternative<OpenedBook>(result));
  auto& opened = std::get<OpenedBook>(result);
  ASSERT_EQ(opened.chapterListItems.size(), 23u);
  EXPECT_EQ(opened.chapterListItems.front(), "-C");
  EXPECT_EQ(opened.chapterListItems[1], "01");
  EXPECT_EQ(opened.chapterListItems.back(), "22");
  EXPECT_EQ(opened.session.numberedChapterCount(), 22.0f);
  EXPECT_EQ(opened.session.directoryBase(), 1305.0f);

  BookSession& session = opened.session;
  EXPECT_EQ(session.LoadChapter(1).pageBase, 149);
  // The 25 pages of the first chapter follow base 149, hence 174. The load also changes the
  // current chapter, which is checked next.
  const ChapterLoad first = session.LoadChapter(2);  // numbered chapter 1
  EXPECT_EQ(first.pageBase, 174);
  EXPECT_EQ(session.currentChapter().chapterCode(), "01");
  const ChapterLoad last = session.LoadChapter(23);
  EXPECT_EQ(last.pageBase + last.pageCount, 548);
  // Record 548 ends at byte 680,616, where the trailer begins, and 18 is the last line of a page.
  EXPECT_EQ(session.ReadPage(548.0f).line(18), testing::Stored(testing::PageLine(23, 17, 18)));
}

}  // namespace
}  // namespace lumeno::book
