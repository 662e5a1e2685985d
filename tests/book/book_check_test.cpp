#include "book/book_check.h"

#include <gtest/gtest.h>

#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "common/work_dir.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;
using testing::SampleBook;
using testing::WriteBook;
using testing::WriteText;

class BookCheckTest : public InWorkDir {
 protected:
  // `records` blank directory records, then a trailer with the given directory.
  std::optional<std::string> ReasonFor(int records, std::int32_t directoryBase, std::int32_t count,
                                       int cut = 0) const {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(records) * 138, ' ');
    const auto trailer = book_writer::EncodeTrailer(
        {.directoryBase = directoryBase, .chapterRecordCount = count, .bookTitle = "Checked"});
    image.insert(image.end(), trailer.begin(), trailer.end());
    image.resize(image.size() - static_cast<std::size_t>(cut));
    book_writer::WriteImage(In("book"), image);
    return NoBookReason(RecordFile(In("book")));
  }
};

TEST_F(BookCheckTest, AWrittenBookIsOne) {
  WriteBook(SampleBook({2, 3}), In("book"));
  EXPECT_EQ(NoBookReason(RecordFile(In("book"))), std::nullopt);
}

TEST_F(BookCheckTest, TheDirectoryMustLieBeforeTheTrailer) {
  const std::string notATrailer = "The file does not end in a book's trailer.";
  struct Case {
    int records;
    std::int32_t base;
    std::int32_t count;
    bool book;
  } const cases[] = {
      {10, 0, 10, true},   // directory records 1-10, the trailer 11
      {10, 5, 5, true},    //
      {10, 5, 6, false},   // its last record would be the trailer itself
      {10, 0, 0, false},   // no chapters
      {10, -1, 3, false},  //
      {10, 0, -4, false},  //
      {10, 2147483000, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.base << " + " << c.count);
    EXPECT_EQ(ReasonFor(c.records, c.base, c.count),
              c.book ? std::nullopt : std::optional<std::string>(notATrailer));
  }
}

TEST_F(BookCheckTest, ShortAndCutFiles) {
  WriteText(In("book"), std::string(137, 'x'));
  EXPECT_EQ(NoBookReason(RecordFile(In("book"))),
            "The file is too short to hold a book's trailer.");
  // Cut by fewer bytes than half a record, the trailer is still read where it lies, its
  // missing end as zero bytes; cut by more, the record before it is taken.
  EXPECT_EQ(ReasonFor(10, 0, 10, 40), std::nullopt);
  EXPECT_NE(ReasonFor(10, 0, 10, 80), std::nullopt);
}

}  // namespace
}  // namespace lumeno::book
