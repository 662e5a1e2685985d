// A book past 2 GB: sparse on disk, read through 64-bit offsets.
#include <gtest/gtest.h>

#include "book/book_session.h"
#include "book/trailer_record.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "common/work_dir.h"

namespace lumeno::book {
namespace {

using book_writer::Piece;

// Copies the bytes, so a piece stays valid after the encoder's temporary result is gone.
Piece At(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  return {offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class LargeBook : public testing::InWorkDir {};

TEST_F(LargeBook, PagesPastTwoGigabytesReadBack) {
  // 15,600,000 directory records: past 2^31 bytes, below the single-precision limit.
  constexpr std::int64_t kTrailerRecord = 15'600'000;
  // This gives 2,152,800,000 bytes, against 2^31 = 2,147,483,648. Being an exact multiple of 138,
  // it puts the trailer in the last whole record.
  constexpr std::int64_t kLength = kTrailerRecord * 138;
  constexpr std::int32_t kDirectoryBase = 100;
  constexpr std::int32_t kPageBase = 1'733'000;  // its pages start past 2^31
  static_assert(std::int64_t{kPageBase} * 1242 > (std::int64_t{1} << 31));

  book_writer::Page page;
  page.lines = {"far away", "", "the last line"};
  // Record numbers count from one, so a base is the number of records in front. Chapter 1 is
  // directory record 101 at byte 100 * 138, and the second page is record kPageBase + 2 at byte
  // (kPageBase + 1) * 1242. The first page is left unwritten on purpose.
  std::vector<Piece> pieces{
      At(kDirectoryBase * 138, book_writer::EncodeChapterRecord(kPageBase, 2, "01", "Far")),
      At(std::int64_t{kPageBase + 1} * 1242, book_writer::EncodePageRecord(page, "01")),
      At(kLength - 138,
         book_writer::EncodeTrailer(
             {.directoryBase = kDirectoryBase, .chapterRecordCount = 1, .bookTitle = "Large"})),
  };
  book_writer::WriteSparseFile(In("pagoruna.EXE"), kLength, pieces);

  auto result = OpenBook(build::kBookFilePattern, Here());
  ASSERT_TRUE(std::holds_alternative<OpenedBook>(result));
  // A reference into `result`, which must outlive it.
  BookSession& session = std::get<OpenedBook>(result).session;
  EXPECT_EQ(session.bookTitle(), "Large");
  const ChapterLoad load = session.LoadChapter(1);
  EXPECT_EQ(load.pageBase, kPageBase);
  EXPECT_EQ(load.chapterTitle, "Far");
  EXPECT_EQ(session.ReadPage(static_cast<float>(kPageBase + 1)).codeV(), 0.0f);  // a hole
  // ReadPage hands back the session's own page buffer, so this reference is taken after the hole
  // has been checked; another read would replace its contents.
  const PageRecord& far = session.ReadPage(static_cast<float>(kPageBase + 2));
  EXPECT_EQ(far.codeV(), 2.0f);
  EXPECT_EQ(far.line(1), testing::Stored("far away"));
  EXPECT_EQ(far.line(3), testing::Stored("the last line"));
}

// Near the largest book the format allows, the trailer is still the last record, also
// where a single-precision file length would round to a neighbour.
class LargestBooks : public testing::InWorkDir, public ::testing::WithParamInterface<int> {};

TEST_P(LargestBooks, FindTheirTrailer) {
  // Between 2^31 and 2^32 single-precision values lie 256 apart. For 16,777,215 records the length
  // is 2,315,255,670, which would round down by 118 bytes; divided by 138 that gives about
  // 16,777,214.1, the record before the trailer.
  const std::int64_t length = std::int64_t{GetParam()} * 138;
  book_writer::WriteSparseFile(
      In("pagoruna.EXE"), length,
      {At(length - 138,
          book_writer::EncodeTrailer(
              {.directoryBase = 1, .chapterRecordCount = 1, .bookTitle = "Largest"}))});
  auto result = OpenBook(build::kBookFilePattern, Here());
  ASSERT_TRUE(std::holds_alternative<OpenedBook>(result));
  EXPECT_EQ(std::get<OpenedBook>(result).session.bookTitle(), "Largest");
}

TEST(TrailerRecordTest, RoundsTheLengthInRecordsHalfToEven) {
  const struct {
    std::int64_t length;
    std::int64_t record;
  } cases[] = {
      {0, 0},
      {69, 0},  // a half, to the even 0
      {70, 1},
      {138, 1},
      {138 * 2 + 68, 2},
      {138 * 2 + 69, 2},
      {138 * 3 + 69, 4},
      {138 * 3 + 70, 4},
      {680'754, 4933},
      // Where a single-precision quotient steps by halves and by whole records.
      {138 * 4'200'001 + 60, 4'200'001},
      {138 * 4'200'001 + 69, 4'200'002},
      {1'099'761'330, 7'969'285},
      {std::int64_t{138} * 16'777'215 + 1, 16'777'215},
      {std::int64_t{138} * 2'147'483'647, 2'147'483'647},
  };
  for (const auto& c : cases) EXPECT_EQ(TrailerRecord(c.length), c.record) << c.length;
}

// All of these are below 2^24, so each record number is still exact in single precision.
INSTANTIATE_TEST_SUITE_P(TrailerRecords, LargestBooks,
                         ::testing::Values(16'777'215, 16'777'213, 16'777'211, 16'000'001));

}  // namespace
}  // namespace lumeno::book
