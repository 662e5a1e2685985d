/*
 * Checks the in-memory records without any file: bytes are placed at fixed offsets through the
 * writable view from bytes(), and the accessors must decode them from there. Text fields come back
 * at full width, padding included. The remaining tests cover trimming and the message for a
 * missing book.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/page_record.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

TEST(DirectoryRecord, DecodesLittleEndianFieldsInPlace) {
  DirectoryRecord record;
  const auto bytes = record.bytes();
  // Three 32-bit fields, low byte first: 01 02 03 04 reads as 0x04030201, four FF bytes as -1, and
  // 00 80 00 00 as 32768.
  const std::uint8_t head[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF,
                               0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00};
  std::memcpy(bytes.data(), head, sizeof head);
  // A two-character code at byte 12 is followed directly by the 54-character title, which ends
  // where the chapter count begins at byte 68.
  std::memcpy(bytes.data() + 12, "-CTitle", 7);
  bytes[68] = 0x17;  // chapterRecordCount 23
  std::memcpy(bytes.data() + 76, "IDIDcodes", 9);
  std::memcpy(bytes.data() + 92, "Book", 4);

  EXPECT_EQ(record.pageBase(), 0x04030201);
  EXPECT_EQ(record.nextPageBase(), -1);
  EXPECT_EQ(record.pageCount(), 0x8000);
  EXPECT_EQ(record.chapterCode(), "-C");
  EXPECT_EQ(record.chapterTitle().size(), 54u);
  EXPECT_TRUE(record.chapterTitle().starts_with("Title"));
  EXPECT_EQ(record.chapterRecordCount(), 23);
  EXPECT_EQ(record.bookId(), "IDID");
  EXPECT_EQ(record.specialCodes().size(), 12u);
  EXPECT_TRUE(record.specialCodes().starts_with("codes"));
  EXPECT_EQ(record.bookTitle().size(), 46u);
  EXPECT_TRUE(record.bookTitle().starts_with("Book"));
  // The trailer has the same layout as a chapter record, so these are second names for the same
  // bytes.
  EXPECT_EQ(record.directoryBase(), record.pageBase());
  EXPECT_EQ(record.firstPageBase(), record.pageCount());
}

TEST(PageRecord, CodesAreSinglesAndLinesAreStoredAsTheyAre) {
  PageRecord page;
  EXPECT_EQ(page.codeV(), 0.0f);  // all zero until read
  const auto bytes = page.bytes();
  const std::uint8_t two[] = {0x00, 0x00, 0x00, 0x40};  // 2.0f
  std::memcpy(bytes.data(), two, 4);
  const std::uint8_t half[] = {0x00, 0x00, 0x00, 0xBF};  // -0.5f
  std::memcpy(bytes.data() + 8, half, 4);
  std::memcpy(bytes.data() + 98, "first", 5);
  std::memcpy(bytes.data() + 98 + 17 * 60, "last", 4);

  EXPECT_EQ(page.codeV(), 2.0f);
  EXPECT_EQ(page.codeB(), 0.0f);
  EXPECT_EQ(page.codeS(), -0.5f);
  // The explicit length 6 brings the zero byte after the text into the comparison, showing that
  // stored lines are not cut there.
  EXPECT_EQ(page.line(1).substr(0, 6), std::string_view("first\0", 6));
  EXPECT_EQ(page.line(1).size(), 60u);
  EXPECT_EQ(page.line(18).substr(0, 4), "last");
  // Lines run from 1 to 18; these values lie just outside both ends, and one is negative.
  for (const int bad : {0, 19, -1}) {
    try {
      (void)page.line(bad);
      ADD_FAILURE() << bad;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.code(), fault_code::kIllegalFunctionCall);
    }
  }
}

TEST(TrimSpaces, RemovesSpacesOnly) {
  EXPECT_EQ(TrimSpaces("  Title  "), "Title");
  EXPECT_EQ(TrimSpaces("      "), "");
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces(" a b "), "a b");
  // The spaces here stand inside the zero bytes, not at the ends, so nothing is removed. The
  // length 5 is needed because the text begins with a zero byte.
  EXPECT_EQ(TrimSpaces(std::string_view("\0 x \0", 5)), std::string_view("\0 x \0", 5));
  EXPECT_EQ(TrimSpaces("\tx\t"), "\tx\t");
}

TEST(BookMissing, ThreeLinesJoinedByCarriageReturns) {
  EXPECT_EQ(BookMissing::Text(),
            "pagoruna.EXE Missing\rYou must run program\rIn the same Directory");
  // The name in the first line follows the pattern passed in, and the rest of the text stays the
  // same.
  EXPECT_EQ(BookMissing::Text("*.BK"), "*.BK Missing\rYou must run program\rIn the same Directory");
}

}  // namespace
}  // namespace lumeno::book
