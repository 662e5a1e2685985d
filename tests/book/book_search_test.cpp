// Going through the whole book: the walk's order, finding a text, counting.
#include "book/book_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "book/text_count.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "common/work_dir.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;

// Chapter position c, page p: every line holds its words; some carry one of the test's
// words, in mixed case and with the code page's accented capitals.
book_writer::Book SearchBook() {
  const lumeno::testing::BookLook look{
      .viewer = std::string(3000, '\x7f'),
      .title = "Search Book",
      .copyright = "",
      .id = "SRCH",
      .chapterTitle = [](const lumeno::testing::ChapterPlace&) { return std::string("T"); },
      .pageLines =
          [](const lumeno::testing::ChapterPlace& at, int page) {
            std::vector<std::string> lines{"c" + std::to_string(at.position) + " p" +
                                           std::to_string(page)};
            if (at.position == 1 && page == 2) lines.push_back("the Harbour and the harbour");
            if (at.position == 3 && page == 1) lines.push_back("  HARBOURS");
            if (at.position == 2 && page == 4) lines.push_back("Caf\x90 \x99l, no harbor");
            return lines;
          },
  };
  return lumeno::testing::BuildBook(look, {{"-C", 2}, {"", 5}, {"", 1}});
}

class BookSearchTest : public InWorkDir {
 protected:
  void SetUp() override {
    lumeno::testing::WriteBook(SearchBook(), In("pagoruna.EXE"));
    auto opened = OpenBook(build::kBookFilePattern, Here());
    opened_ = std::move(std::get<OpenedBook>(opened));
  }
  BookPages Pages() const {
    return BookPages(opened_.session, static_cast<int>(opened_.chapterListItems.size()));
  }
  OpenedBook opened_;
};

TEST_F(BookSearchTest, WalkVisitsEveryPageOnceFromTheStartWrapping) {
  const auto walk = [this](BookPlace start, bool itself) {
    BookPages pages = Pages();
    std::vector<BookPlace> seen;
    WalkPages(pages, start, itself, [&](BookPlace place, const PageRecord& page) {
      EXPECT_EQ(page.line(1).substr(0, 5),
                "c" + std::to_string(place.chapter) + " p" + std::to_string(place.page));
      seen.push_back(place);
      return true;
    });
    return seen;
  };
  const std::vector<BookPlace> fromTheStart{{1, 1}, {1, 2}, {2, 1}, {2, 2},
                                            {2, 3}, {2, 4}, {2, 5}, {3, 1}};
  EXPECT_EQ(walk({1, 1}, true), fromTheStart);
  std::vector<BookPlace> fromMiddle(fromTheStart.begin() + 3, fromTheStart.end());
  fromMiddle.insert(fromMiddle.end(), fromTheStart.begin(), fromTheStart.begin() + 3);
  EXPECT_EQ(walk({2, 2}, true), fromMiddle);
  // After a place: that place comes last.
  std::rotate(fromMiddle.begin(), fromMiddle.begin() + 1, fromMiddle.end());
  EXPECT_EQ(walk({2, 2}, false), fromMiddle);
  std::vector<BookPlace> afterLast = fromTheStart;
  EXPECT_EQ(walk({3, 1}, false), afterLast);

  // The visit may stop the walk.
  BookPages pages = Pages();
  int visits = 0;
  WalkPages(pages, {1, 1}, true, [&](BookPlace, const PageRecord&) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
}

TEST_F(BookSearchTest, FindsAcrossChaptersIgnoringCaseWrappingFromTheStart) {
  BookPages pages = Pages();
  const TextFinder harbour("hArBoUr");
  const std::string harbours = lumeno::testing::Stored("the Harbour and the harbour");
  const std::vector<PageMatch> fromStart{{{1, 2}, 2, 4, harbours},
                                         {{1, 2}, 2, 20, harbours},
                                         {{3, 1}, 2, 2, lumeno::testing::Stored("  HARBOURS")}};
  EXPECT_EQ(FindAll(pages, harbour, {1, 1}, 100).matches, fromStart);
  const std::vector<PageMatch> fromSecond{fromStart[2], fromStart[0], fromStart[1]};
  EXPECT_EQ(FindAll(pages, harbour, {2, 1}, 100).matches, fromSecond);

  const FoundMatches limited = FindAll(pages, harbour, {1, 1}, 2);
  EXPECT_EQ(limited.matches.size(), 2u);
  EXPECT_TRUE(limited.cut);
  EXPECT_FALSE(FindAll(pages, harbour, {1, 1}, 3).cut);

  // The code page's capitals find their small forms, and the other way round.
  EXPECT_EQ(FindAll(pages, TextFinder("caf\x82 \x94L"), {1, 1}, 10).matches,
            (std::vector<PageMatch>{
                {{2, 4}, 2, 0, lumeno::testing::Stored("Caf\x90 \x99l, no harbor")}}));
  EXPECT_TRUE(FindAll(pages, TextFinder("lighthouse"), {2, 3}, 10).matches.empty());
  EXPECT_TRUE(FindAll(pages, TextFinder(""), {1, 1}, 10).matches.empty());
}

TEST_F(BookSearchTest, NextPageWithAMatchComesAfterThePlaceGiven) {
  BookPages pages = Pages();
  const TextFinder harbour("harbour");
  const struct {
    BookPlace after;
    std::optional<BookPlace> next;
  } cases[] = {
      {{1, 1}, BookPlace{1, 2}},
      {{1, 2}, BookPlace{3, 1}},  // both matches of the page count as one stop
      {{2, 5}, BookPlace{3, 1}},
      {{3, 1}, BookPlace{1, 2}},  // wraps
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindNextPage(pages, harbour, c.after), c.next) << c.after.chapter << c.after.page;
  }
  EXPECT_EQ(FindNextPage(pages, TextFinder("harbor"), {2, 4}), (BookPlace{2, 4}));  // itself last
  EXPECT_EQ(FindNextPage(pages, TextFinder("nowhere"), {1, 1}), std::nullopt);
}

TEST(TextFinderTest, ColumnsInALine) {
  const struct {
    const char* text;
    std::string line;
    std::vector<int> columns;
  } cases[] = {
      {"aa", "aaaaa", {0, 2}},  // matches do not overlap
      {"x", "", {}},
      {"a b", std::string("a\0b a b", 7), {0, 4}},  // a zero byte is found as a blank
      {"\x80", "\x87\x80", {0, 1}},                 // Ç and ç
      {"\xE4", "\xE5", {0}},                        // Σ and σ
      {"\x83", "\x83\x41", {0}},                    // â has no capital
  };
  for (const auto& c : cases) EXPECT_EQ(TextFinder(c.text).Columns(c.line), c.columns) << c.text;
}

TEST_F(BookSearchTest, CountsPagesShownLinesAndWords) {
  BookPages pages = Pages();
  // "c1 p1" is one line of two words; page 2 adds "the Harbour and the harbour".
  EXPECT_EQ(CountChapter(pages, 1), (TextCount{.pages = 2, .lines = 3, .words = 9}));
  // Page 4 adds "Café Öl, no harbor": the comma stays with its word.
  EXPECT_EQ(CountChapter(pages, 2), (TextCount{.pages = 5, .lines = 6, .words = 14}));
  EXPECT_EQ(CountBook(pages), (TextCount{.pages = 8, .lines = 11, .words = 26}));

  PageRecord page;
  const std::string line(" -- \xC4\xC4 x\0y \xB3 42 ", 15);
  std::copy(line.begin(), line.end(), page.bytes().begin() + page_layout::kLines.offset);
  EXPECT_EQ(CountPage(page), (TextCount{.pages = 1, .lines = 1, .words = 3}));
  EXPECT_EQ(CountPage(PageRecord{}), (TextCount{.pages = 1, .lines = 0, .words = 0}));
}

TEST_F(BookSearchTest, ChaptersTheViewerCannotOpenHaveNoPages) {
  // Chapter 2's pages would start at record 0.
  book_writer::Book book = SearchBook();
  std::vector<std::uint8_t> image = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  const std::size_t second =
      static_cast<std::size_t>(layout.directoryBase + 1) * directory_layout::kLength;
  book_writer::PutInt32(image, second, -1);  // pageBase of chapter 2
  book_writer::WriteImage(In("pagoruna.EXE"), image);
  BookPages pages = Pages();
  EXPECT_EQ(pages.PageCount(1), 2);
  EXPECT_EQ(pages.PageCount(2), 0);
  EXPECT_EQ(pages.PageCount(4), 0);  // no such chapter
  EXPECT_EQ(CountBook(pages).pages, 3);
}

}  // namespace
}  // namespace lumeno::book
