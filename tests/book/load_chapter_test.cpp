/*
 * Exercises a session after opening: loading a chapter's directory record, building its page list,
 * and reading pages by record number. Each test writes a book into the work directory, either as
 * built or with one field of the image patched, and opens it through OpenSession. LoadChapter must
 * come before ReadPage, since it opens the channel that pages are read from. The session keeps one
 * current chapter and one current page, which later reads replace. Faults are compared by code,
 * and open descriptors are counted to show when the channel is opened, replaced and closed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "book/book_session.h"
#include "book/record_layout.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/fault_code.h"
#include "common/test_book.h"
#include "common/work_dir.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

using book_writer::PutInt32;
using testing::InWorkDir;

using lumeno::testing::FaultCode;

// The directory iterator holds a descriptor of its own while it counts, so the total includes it.
// Only the difference between two calls means anything.
std::size_t OpenFileCount() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

class LoadChapterTest : public InWorkDir {
 protected:
  // Needs a book written first: std::get throws if the result holds BookMissing. The session is
  // moved out because `result` ends with this function.
  BookSession OpenSession() const {
    auto result = OpenBook(build::kBookFilePattern, Here());
    return std::move(std::get<OpenedBook>(result).session);
  }

  // A sample book with one field of its image overwritten before it is written.
  void WritePatched(const book_writer::Book& book,
                    const std::function<void(std::vector<std::uint8_t>&,
                                             const book_writer::Layout&)>& patch) const {
    std::vector<std::uint8_t> image = book_writer::BuildImage(book);
    // The layout is computed from the same book as the image, so its offsets point at the right
    // bytes to overwrite.
    patch(image, book_writer::ComputeLayout(book));
    book_writer::WriteImage(In("pagoruna.EXE"), image);
  }
};

TEST_F(LoadChapterTest, ReadsTheChapterRecordAtItsPosition) {
  const auto layout =
      testing::WriteBook(testing::SampleBook({2, 3, 1}, {"-C"}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  const ChapterLoad special = session.LoadChapter(1);
  EXPECT_EQ(special.pageBase, layout.firstPageBase);
  EXPECT_EQ(special.pageCount, 2);
  EXPECT_EQ(special.chapterTitle, "Chapter -C");
  EXPECT_EQ(special.pageListItems, (std::vector<std::string>{"01", "02"}));

  const ChapterLoad first = session.LoadChapter(2);
  // The special chapter's two pages come first, so this chapter's base lies two records further
  // on.
  EXPECT_EQ(first.pageBase, layout.firstPageBase + 2);
  EXPECT_EQ(first.pageListItems, (std::vector<std::string>{"01", "02", "03"}));
  // Special chapters take no number: the second position is the first numbered chapter and so
  // carries "01".
  EXPECT_EQ(session.currentChapter().chapterCode(), "01");
}

TEST_F(LoadChapterTest, PageListTextsFromTheLowSixteenBitsOfPageCount) {
  const auto numbers = [](int from, int to, int width) {
    std::vector<std::string> items;
    for (int n = from; n <= to; ++n) {
      std::string text = std::to_string(n);
      if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
      items.push_back(text);
    }
    return items;
  };
  const auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The digits come from the full count and the number of items from its low 16 bits, taken as
  // signed. So 99 pages give "01" to "99", 100 pages give "001" to "100", and 65541 gives only
  // "001" to "005". With 1002 pages the texts simply grow to four digits after "999". Zero or
  // negative low bits give an empty list.
  const struct {
    std::int32_t pageCount;
    std::vector<std::string> items;
  } table[] = {
      {0, {}},
      {1, {"01"}},
      {99, numbers(1, 99, 2)},
      {100, numbers(1, 100, 3)},
      {1002, concat(numbers(1, 999, 3), {"1000", "1001", "1002"})},
      {65536 + 5, numbers(1, 5, 3)},  // low bits 5, but above 99: three digits
      {65536, {}},                    // low bits 0
      {0x18000, {}},                  // low bits -32768
      {-1, {}},
  };
  for (const auto& c : table) {
    WritePatched(testing::SampleBook({1}), [&](auto& image, const auto& layout) {
      PutInt32(image,
               static_cast<std::size_t>(layout.ChapterRecordOffset(1)) +
                   directory_layout::kPageCount.offset,
               c.pageCount);
    });
    BookSession session = OpenSession();
    const ChapterLoad load = session.LoadChapter(1);
    // The count itself is reported in full, for example 65541, even where the list uses only its
    // low bits.
    EXPECT_EQ(load.pageCount, c.pageCount);
    EXPECT_EQ(load.pageListItems, c.items) << c.pageCount;
  }
}

TEST_F(LoadChapterTest, ChapterRecordBeyondTheEndReadsAsZeros) {
  testing::WriteBook(testing::SampleBook({1}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  const ChapterLoad load = session.LoadChapter(100000);
  EXPECT_EQ(load.pageBase, 0);
  EXPECT_EQ(load.pageCount, 0);
  // The title keeps its 54 zero bytes because trimming removes spaces only; it does not become an
  // empty string.
  EXPECT_EQ(load.chapterTitle, std::string(54, '\0'));
  EXPECT_TRUE(load.pageListItems.empty());
}

TEST_F(LoadChapterTest, BadAndOverflowingRecordNumbers) {
  // The directory record to read is directoryBase + ordinal: -5 + 1 = -4 and 0 + 0 = 0 are below
  // the first record, and the largest 32-bit base plus 1 no longer fits.
  const struct {
    std::int32_t directoryBase;
    int ordinal;
    int fault;
  } table[] = {
      {-5, 1, fault_code::kBadRecordNumber},
      {0, 0, fault_code::kBadRecordNumber},
      {std::numeric_limits<std::int32_t>::max(), 1, fault_code::kOverflow},
  };
  for (const auto& c : table) {
    WritePatched(testing::SampleBook({1}), [&](auto& image, const auto& layout) {
      // The directory base is the first field of the trailer. Opening still succeeds with a bad
      // value, because the trailer is found from the file length; the fault appears only when a
      // chapter is loaded.
      PutInt32(image, static_cast<std::size_t>(layout.trailerOffset), c.directoryBase);
    });
    BookSession session = OpenSession();
    EXPECT_EQ(FaultCode([&] { session.LoadChapter(c.ordinal); }), c.fault) << c.directoryBase;
  }
}

TEST_F(LoadChapterTest, ReadPageGivesTheStoredLinesAndCodes) {
  const auto layout = testing::WriteBook(testing::SampleBook({2, 3}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  const ChapterLoad load = session.LoadChapter(2);
  // Page n of a chapter is record pageBase + n, so this is the third page of the chapter at
  // position 2.
  const PageRecord& page = session.ReadPage(static_cast<float>(load.pageBase + 3));
  EXPECT_EQ(page.codeV(), 2.0f);
  EXPECT_EQ(page.codeB(), 0.0f);
  EXPECT_EQ(page.codeS(), 0.0f);
  for (int line = 1; line <= 18; ++line) {
    EXPECT_EQ(page.line(line), testing::Stored(testing::PageLine(2, 3, line)));
  }
  // The returned reference is the current page itself, so `page` shows different contents after
  // the next read.
  EXPECT_EQ(&page, &session.currentPage());
  // The record number is rounded, a half to even.
  EXPECT_EQ(session.ReadPage(static_cast<float>(load.pageBase) + 1.4f).line(1),
            testing::Stored(testing::PageLine(2, 1, 1)));
  // The tie below needs an even base. With a base of 4, for example, 4 + 2.5 = 6.5 goes to the
  // even 6, which is page 2; an odd base would go up to page 3.
  ASSERT_EQ(layout.firstPageBase % 2, 0);
  // Page record numbers count from the start of the file, so a page of chapter 1 can be read while
  // chapter 2 is loaded.
  EXPECT_EQ(session.ReadPage(static_cast<float>(layout.firstPageBase) + 2.5f).line(1),
            testing::Stored(testing::PageLine(1, 2, 1)));
}

TEST_F(LoadChapterTest, ReadPageBeyondTheEndAndBelowOne) {
  testing::WriteBook(testing::SampleBook({1}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  session.LoadChapter(1);
  // A record past the end is no fault: the page buffer is cleared, and its lines are zero bytes
  // rather than spaces.
  EXPECT_EQ(session.ReadPage(1e6f).codeV(), 0.0f);
  EXPECT_EQ(session.currentPage().line(1), std::string(60, '\0'));
  EXPECT_EQ(FaultCode([&] { session.ReadPage(0.0f); }), fault_code::kBadRecordNumber);
  EXPECT_EQ(FaultCode([&] { session.ReadPage(-3.0f); }), fault_code::kBadRecordNumber);
}

TEST_F(LoadChapterTest, ReadPageBeforeAnyChapterIsIllegal) {
  testing::WriteBook(testing::SampleBook({1}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  EXPECT_EQ(FaultCode([&] { session.ReadPage(1.0f); }), fault_code::kIllegalFunctionCall);
}

TEST_F(LoadChapterTest, PageChannelStaysOpenAndIsReplacedByTheNextLoad) {
  testing::WriteBook(testing::SampleBook({1, 1}), In("pagoruna.EXE"));
  BookSession session = OpenSession();
  // Counted after opening, so the one extra descriptor seen below belongs to the chapter load.
  const std::size_t before = OpenFileCount();
  const ChapterLoad load = session.LoadChapter(1);
  EXPECT_EQ(OpenFileCount(), before + 1);
  session.LoadChapter(2);
  EXPECT_EQ(OpenFileCount(), before + 1);

  // The channel reads on after the name is gone; the next load opens by name and fails.
  ASSERT_EQ(::rename(In("pagoruna.EXE").c_str(), In("moved.EXE").c_str()), 0);
  // The base is still chapter 1's although chapter 2 was loaded last; the open channel serves
  // either, as both are in the same file.
  EXPECT_EQ(session.ReadPage(static_cast<float>(load.pageBase + 1)).line(1),
            testing::Stored(testing::PageLine(1, 1, 1)));
  EXPECT_EQ(FaultCode([&] { session.LoadChapter(1); }), fault_code::kFileNotFound);

  session.CloseFiles();
  EXPECT_EQ(OpenFileCount(), before);
}

}  // namespace
}  // namespace lumeno::book
