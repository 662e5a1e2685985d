/*
 * Covers opening a book: finding the file, locating the trailer from the file length, and building
 * the chapter list from the trailer's special codes and chapter count. OpenBook returns either a
 * BookMissing or an OpenedBook with the session and list items, and raises a Fault for malformed
 * input. Some tests use a complete sample book; others write bare directory records, which is
 * enough because opening needs only the trailer. The file is closed again before OpenBook returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "book/book_session.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/fault_code.h"
#include "common/test_book.h"
#include "common/work_dir.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;

using lumeno::testing::FaultCode;

// Gives nothing when `to` is below `from`, which the tests with a zero or negative chapter count
// depend on.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int n = from; n <= to; ++n)
    items.push_back(n < 10 ? "0" + std::to_string(n) : std::to_string(n));
  return items;
}

// Counts the iterator's own descriptor too, so compare two calls rather than reading one as an
// absolute number.
std::size_t OpenFileCount() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

class OpenBookTest : public InWorkDir {
 protected:
  // Turns a missing book into an exception, which fails the test instead of passing on an unusable
  // result.
  OpenedBook Open() const {
    auto result = OpenBook(build::kBookFilePattern, Here());
    if (!std::holds_alternative<OpenedBook>(result)) throw std::runtime_error("book missing");
    return std::move(std::get<OpenedBook>(result));
  }

  // A file of `records` directory records, record k holding directoryBase k, cut or
  // extended to `records` * 138 + `extra` bytes with the start of the next record.
  void WriteNumberedRecords(int records, int extra) const {
    std::vector<std::uint8_t> image;
    // One record more than asked for is encoded, so that the cut below leaves real bytes of the
    // next record. For 10 records and 70 extra bytes, 11 records (1518 bytes) are cut to 1450.
    for (int k = 1; k <= records + 1; ++k) {
      const std::string title = "Record " + std::to_string(k);
      const auto record = book_writer::EncodeTrailer({.directoryBase = k, .bookTitle = title});
      image.insert(image.end(), record.begin(), record.end());
    }
    image.resize(static_cast<std::size_t>(records * 138 + extra));
    book_writer::WriteImage(In("pagoruna.EXE"), image);
  }

  // A file whose trailer has the given special codes field and chapter record count.
  void WriteTrailer(std::string_view specialCodes, std::int32_t count) const {
    // One blank record in front makes the trailer record 2 of a 276-byte file. There are no
    // chapter records, so the list can only come from the trailer.
    std::vector<std::uint8_t> image(138, 0);
    const auto trailer = book_writer::EncodeTrailer(
        {.directoryBase = 0, .chapterRecordCount = count, .specialCodes = specialCodes});
    image.insert(image.end(), trailer.begin(), trailer.end());
    book_writer::WriteImage(In("pagoruna.EXE"), image);
  }
};

TEST_F(OpenBookTest, MissingBook) {
  EXPECT_TRUE(std::holds_alternative<BookMissing>(OpenBook(build::kBookFilePattern, Here())));
  // The viewer without a book fits the pattern but is passed over, so the result is the same as
  // for an empty directory.
  testing::WriteText(In("LUMENO.EXE"), "the viewer alone");
  EXPECT_TRUE(std::holds_alternative<BookMissing>(OpenBook("*.EXE", Here())));
}

TEST_F(OpenBookTest, MalformedNamePatternIsBadFileName) {
  EXPECT_EQ(FaultCode([&] { OpenBook("a/b", Here()); }), fault_code::kBadFileName);
}

TEST_F(OpenBookTest, ReadsTheTrailerAndClosesTheFile) {
  testing::WriteBook(testing::SampleBook({2, 3, 1}, {"-C"}), In("pagoruna.EXE"));
  // Taken after the book is written and before it is opened, so a descriptor left open by OpenBook
  // would show.
  const std::size_t before = OpenFileCount();
  const OpenedBook opened = Open();
  EXPECT_EQ(OpenFileCount(), before);

  const BookSession& session = opened.session;
  EXPECT_EQ(session.bookFileName(), In("pagoruna.EXE"));
  EXPECT_EQ(session.bookTitle(), "Fixture Book");
  EXPECT_EQ(session.copyrightLine(), "(c) Fixture");
  EXPECT_EQ(session.directoryBase(), 27.0f);  // after 3000 bytes of viewer: byte 3726
  // Three chapter records less one special code.
  EXPECT_EQ(session.numberedChapterCount(), 2.0f);
  EXPECT_EQ(opened.chapterListItems, (std::vector<std::string>{"-C", "01", "02"}));
  // Until a chapter is loaded, the current chapter record still holds the trailer read at opening.
  EXPECT_EQ(session.currentChapter().chapterRecordCount(), 3);  // the trailer
  EXPECT_EQ(session.currentPage().codeV(), 0.0f);               // nothing read yet
}

TEST_F(OpenBookTest, TrailerRecordIsTheRoundedQuotient) {
  // The trailer number is length / 138 rounded, a half to even. For 10 records and 69 bytes, 1449
  // / 138 = 10.5 gives 10; for 11 records, 11.5 gives 12. Each record stores its own number as its
  // base, so directoryBase tells which one was read.
  const struct {
    int records;
    int extra;
    float expected;
  } table[] = {
      {10, 0, 10},  {10, 1, 10},   {10, 68, 10},  // r < 69: the last r bytes are ignored
      {10, 69, 10}, {11, 69, 12},                 // r = 69: the even neighbour
      {10, 70, 11}, {10, 137, 11}, {1, 0, 1},     // r > 69: the record past the end
  };
  for (const auto& c : table) {
    WriteNumberedRecords(c.records, c.extra);
    const OpenedBook opened = Open();
    EXPECT_EQ(opened.session.directoryBase(), c.expected) << c.records << " + " << c.extra;
  }
}

TEST_F(OpenBookTest, TrailerPartlyBeyondTheEndReadsZeros) {
  WriteNumberedRecords(10, 70);  // record 11 has only its first 70 bytes
  const OpenedBook opened = Open();
  EXPECT_EQ(opened.session.directoryBase(), 11.0f);
  // The title starts at byte 92 of the record, after the 70 bytes present, so all 46 characters
  // are filled with zeros.
  EXPECT_EQ(opened.session.bookTitle(), std::string(46, '\0'));  // zeros survive trimming
}

TEST_F(OpenBookTest, TooShortForATrailerIsBadRecordNumber) {
  // 69 / 138 is exactly a half and goes to the even 0, which is no valid record. One byte more
  // rounds up to record 1, as checked below.
  for (const int length : {0, 1, 69}) {
    WriteNumberedRecords(0, length);
    EXPECT_EQ(FaultCode([&] { Open(); }), fault_code::kBadRecordNumber) << length;
  }
  WriteNumberedRecords(0, 70);
  EXPECT_EQ(Open().session.directoryBase(), 1.0f);
}

TEST_F(OpenBookTest, SpecialCodesAreCutAtFixedPositions) {
  // The field is trimmed of outer spaces and then cut into pairs, the last of which may be a
  // single character. The number of codes is taken off the chapter count: "ABC" with 5 chapters
  // gives two codes and 3 numbered chapters.
  const struct {
    const char* field;
    std::int32_t count;
    std::vector<std::string> specials;
    float numbered;
  } table[] = {
      {"-C", 23, {"-C"}, 22},
      {"", 3, {}, 3},
      {"ABC", 5, {"AB", "C"}, 3},
      {"AB CD", 5, {"AB", " C", "D"}, 2},  // the space becomes part of a code
      {"  -C", 2, {"-C"}, 1},
      {"ABCDEFGHIJKL", 6, {"AB", "CD", "EF", "GH", "IJ", "KL"}, 0},
      {"ABCD", 1, {"AB", "CD"}, -1},  // below the codes: a negative count, no numbers
      {"", 0, {}, 0},
      {"", -5, {}, -5},
  };
  for (const auto& c : table) {
    WriteTrailer(c.field, c.count);
    const OpenedBook opened = Open();
    std::vector<std::string> expected = c.specials;
    for (auto& n : Numbers(1, static_cast<int>(c.numbered))) expected.push_back(n);
    EXPECT_EQ(opened.chapterListItems, expected) << c.field;
    // A negative count is kept as it is, although it adds no items to the list.
    EXPECT_EQ(opened.session.numberedChapterCount(), c.numbered) << c.field;
  }
}

TEST_F(OpenBookTest, NumberedItemsGoPastNinetyNine) {
  WriteTrailer("", 1001);
  const OpenedBook opened = Open();
  ASSERT_EQ(opened.chapterListItems.size(), 1001u);
  // Chapter numbers keep at least two digits however many there are, unlike page numbers, which
  // get three from 100 pages on.
  EXPECT_EQ(opened.chapterListItems[8], "09");
  EXPECT_EQ(opened.chapterListItems[98], "99");
  EXPECT_EQ(opened.chapterListItems[99], "100");
  EXPECT_EQ(opened.chapterListItems[1000], "1001");
}

TEST_F(OpenBookTest, CountOutsideSixteenBitsIsOverflow) {
  // The range is that of a signed 16-bit number, -32768 to 32767, so the first two values miss it
  // by one.
  for (const std::int32_t count : {32768, -32769, 2'000'000'000}) {
    WriteTrailer("", count);
    EXPECT_EQ(FaultCode([&] { Open(); }), fault_code::kOverflow) << count;
  }
  // The check applies after the codes are taken off: 32768 - 1 = 32767 fits, and one code plus
  // 32767 numbers make 32768 items.
  WriteTrailer("-C", 32768);  // the codes bring it back into range
  EXPECT_EQ(Open().chapterListItems.size(), 32768u);
}

}  // namespace
}  // namespace lumeno::book
