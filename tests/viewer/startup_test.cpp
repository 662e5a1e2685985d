/*
 * Checks how the viewer finds its book, what it draws once loading is done, and how it ends when
 * the book is absent or its directory holds bad values. A test prepares files in the harness's own
 * directory, queues the events the viewer will wait for, and then calls Run. A result of nullopt
 * means the viewer is still open and its controls can be read; a number means it ended, and the
 * report lines and the log are checked instead. Faults are made by overwriting a single field of a
 * valid image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "book/record_layout.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

namespace fs = std::filesystem;
namespace directory = book::directory_layout;
using book_writer::PutInt32;

// A book whose chapter list has "-C" and 22 numbered chapters.
std::vector<ChapterPlan> TwentyThreeChapters() {
  // "-C" takes index 0, so numbered chapter n sits at list index n.
  std::vector<ChapterPlan> chapters{{"-C", 2, "Contents"}};
  for (int n = 1; n <= 22; ++n) chapters.push_back({"", 12});
  return chapters;
}

TEST(StartUp, OpensTheFirstChapterAtItsFirstPage) {
  ViewerHarness h;
  h.WriteBook(BuildBook(TwentyThreeChapters()));
  ASSERT_EQ(h.Run(), std::nullopt);
  const ViewerControls& c = h.controls();
  EXPECT_EQ(c.chapterList.listCount(), 23);
  EXPECT_EQ(c.chapterList.Item(0), "-C");
  EXPECT_EQ(c.chapterList.Item(1), "01");
  EXPECT_EQ(c.chapterList.Item(22), "22");
  // The counter leaves out "-C" and shows 22, while the indicator's maximum below covers all 23
  // entries.
  EXPECT_EQ(c.chapterCounter.caption(), " 22");
  EXPECT_EQ(c.chapterIndicator.max(), 23);
  EXPECT_EQ(c.chapterIndicator.value(), 1);
  EXPECT_EQ(c.pageCounter.caption(), " 2");
  EXPECT_EQ(c.titleLine.caption(), "Fixture Book - Contents");
  EXPECT_EQ(h.PageLine(1), "-C p1");
  EXPECT_EQ(h.PageLine(2), "second line");
  EXPECT_EQ(h.Focused(), Focus::PageList);
  EXPECT_FALSE(c.titleNote.visible());
  EXPECT_EQ(c.statusLine.caption(), "[ F-1 = Help ]    [ Alt-M = Menu ]    [ Esc = Exit ]");
}

TEST(StartUp, DrawsTheFormOnlyAfterLoad) {
  ViewerHarness h;
  h.WriteBook(BuildBook(TwentyThreeChapters()));
  ASSERT_EQ(h.Run(), std::nullopt);
  EXPECT_EQ(h.backend.presents(), 1);
  const std::vector<std::string> rows = h.backend.Rows();
  // No caption the layout gives these labels before load reaches the screen.
  tk::Form fresh{"fresh"};
  // Controls created on a separate form that is never loaded still carry their layout captions,
  // which gives the texts to look for.
  const ViewerControls design = CreateViewerControls(fresh);
  for (const tk::Label* label : {&design.titleLine, &design.statusLine, &design.statusNote,
                                 &design.titleNote, &design.talkIndicator}) {
    const std::string caption = label->caption();
    // An empty caption would be found at position 0 of every row, so the search below would fail
    // without saying anything about the screen.
    ASSERT_FALSE(caption.empty());
    for (const auto& row : rows) EXPECT_EQ(row.find(caption), std::string::npos) << caption;
  }
  EXPECT_NE(rows[2].find("Fixture Book - Contents"), std::string::npos);
  EXPECT_NE(rows[3].find("Chap"), std::string::npos);
  EXPECT_NE(rows[3].find("Page"), std::string::npos);
  // Compares everything from the page text to the end of the row: 5 characters and 55 blanks fill
  // 60 cells, then come the two bars.
  EXPECT_EQ(rows[4].substr(rows[4].find("-C p1")),
            "-C p1" + std::string(55, ' ') + "\u2502 \u2502");
  EXPECT_NE(rows[22].find(" 22"), std::string::npos);
  EXPECT_NE(rows[23].find("[ F-1 = Help ]"), std::string::npos);
}

TEST(StartUp, OriginalColours) {
  ViewerHarness h;
  h.WriteBook(BuildBook(TwentyThreeChapters()));
  ASSERT_EQ(h.Run(), std::nullopt);
  const auto back = h.backend.BackColors();
  const auto fore = h.backend.ForeColors();
  // The grids are indexed by row, then column, and hold one hexadecimal digit per cell, so 'f' is
  // colour 15; interfaceColors gives plain numbers.
  EXPECT_EQ(back[2][2], '3');  // screen background cyan
  EXPECT_EQ(fore[3][4], '0');  // "Chap" black
  EXPECT_EQ(back[3][4], '3');
  EXPECT_EQ(back[5][20], '7');  // page text black on white
  EXPECT_EQ(fore[4][17], '0');
  EXPECT_EQ(back[0][40], '7');  // menu bar black on white
  EXPECT_EQ(fore[0][2], 'f');   // its access key bright white
  EXPECT_TRUE(h.toolkit->interfaceColors().threeD);
  EXPECT_EQ(h.toolkit->interfaceColors().menuSelectedBack, 4);
  EXPECT_EQ(h.toolkit->interfaceColors().menuSelectedFore, 14);
}

TEST(StartUp, MissingBookShowsItsBoxThenTheReport) {
  ViewerHarness h;
  // The box waits for a key, so Enter has to be queued before Run; without it the events would run
  // out and Run would return nullopt.
  h.backend.PushKeys("Enter");
  EXPECT_EQ(h.Run(), 0);
  // The box was the only thing shown: the form never was.
  const std::vector<std::string> rows = h.backend.Rows();
  std::string screen;
  for (const auto& row : rows) screen += row + "\n";
  EXPECT_NE(screen.find("pagoruna.EXE Missing"), std::string::npos);
  EXPECT_NE(screen.find("You must run program"), std::string::npos);
  EXPECT_NE(screen.find("In the same Directory"), std::string::npos);
  EXPECT_EQ(screen.find("Chap"), std::string::npos);
  ASSERT_EQ(h.backend.lines().size(), 11u);
  EXPECT_EQ(h.backend.lines()[3], "Code V \xC4\x10 2  0");
  EXPECT_FALSE(fs::exists(h.dir() / "LUMENO.ERR"));
}

TEST(StartUp, BareViewerNameIsNotABook) {
  ViewerHarness h;
  // The image is a valid book, so only its file name can lead to the same 11-line report as a
  // missing book.
  book_writer::WriteImage((h.dir() / "LUMENO.EXE").string(),
                          book_writer::BuildImage(BuildBook({{"", 1}})));
  h.backend.PushKeys("Enter");
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(h.backend.lines().size(), 11u);
}

// The running program is a book under another name, in another folder.
TEST(StartUp, AProgramThatHoldsABookOpensItsOwnWhateverItIsCalled) {
  // Neither name is the one the search looks for, and a different book lies where the search would
  // find it, so the title tells which of the two was opened.
  for (const char* name : {"pagoruna(1).EXE", "licences"}) {
    SCOPED_TRACE(name);
    ViewerHarness h;
    h.WriteBook(BuildBook({{"", 1}}));  // another book, where the search would look
    lumeno::testing::BookLook look = lumeno::testing::DefaultLook();
    look.title = "Own Book";
    fs::create_directory(h.dir() / "downloads");
    const std::string own = (h.dir() / "downloads" / name).string();
    book_writer::WriteImage(own, book_writer::BuildImage(BuildBook(look, {{"-C", 2}, {"", 3}})));
    h.setup.programFile = own;
    ASSERT_EQ(h.Run(), std::nullopt);
    EXPECT_EQ(h.controls().titleLine.caption(), "Own Book - Chapter -C");
    EXPECT_EQ(h.controls().chapterList.listCount(), 2);
    // Every later chapter opening reads the same file.
    h.backend.PushKeys("Tab Down Enter");
    ASSERT_EQ(h.Run(), std::nullopt);
    EXPECT_EQ(h.PageLine(1), "01 p1");
    EXPECT_EQ(h.controls().titleLine.caption(), "Own Book - Chapter 01");
    // Three pages can only come from the program's own book, since the other has a single one-page
    // chapter.
    EXPECT_EQ(h.controls().pageList.listCount(), 3);
  }
}

TEST(StartUp, AProgramWithoutABookOfItsOwnSearchesByName) {
  ViewerHarness h;
  h.WriteBook(BuildBook({{"", 1}}));
  const std::string bare = (h.dir() / "lumeno").string();
  lumeno::testing::WriteText(bare, std::string(5000, 'x'));
  // The first file exists but is 5000 bytes of filler with no book in it, the second was never
  // created; both must fall back to the search.
  for (const std::string& own : {bare, (h.dir() / "gone").string()}) {
    h.setup.programFile = own;
    ASSERT_EQ(h.Run(), std::nullopt) << own;
    EXPECT_EQ(h.controls().titleLine.caption(), "Fixture Book - Chapter 01") << own;
  }
}

// Image of the standard two-chapter book with one field of a directory record changed.
std::vector<std::uint8_t> Damaged(int position, book::Field field, std::int32_t value) {
  const book_writer::Book book = BuildBook({{"", 2}, {"", 3}});
  std::vector<std::uint8_t> image = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  const std::int64_t offset =
      position == 0 ? layout.trailerOffset : layout.ChapterRecordOffset(position);
  PutInt32(image, static_cast<std::size_t>(offset) + field.offset, value);
  return image;
}

struct FaultCase {
  const char* name;
  int position;  // 0: the trailer
  book::Field field;
  std::int32_t value;
  const char* script;
  int exitCode;
  const char* errorLine;  // "" when no report is expected
  // Compared only when errorLine is set.
  const char* lineLine;
};

class StartUpFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StartUpFaults, EndAsTheTrapsSay) {
  const FaultCase& c = GetParam();
  ViewerHarness h;
  h.WriteBytes(Damaged(c.position, c.field, c.value));
  PushScript(h.backend, c.script);
  EXPECT_EQ(h.Run(), c.exitCode);
  const auto& lines = h.backend.lines();
  if (c.errorLine[0] != '\0') {
    // Guards the fixed positions read below, which hold the error and its line number.
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[12], c.errorLine);
    EXPECT_EQ(lines[14], c.lineLine);
    // rfind from position 0 is a prefix test: the log has to begin with the error line.
    EXPECT_EQ(h.LogText().rfind(std::string(c.errorLine) + "\r\n", 0), 0u);
  } else {
    EXPECT_FALSE(fs::exists(h.dir() / "LUMENO.ERR"));
  }
}

// In this table 0 goes with a trapped fault, which is reported and logged, and 255 with one that
// no trap catches, which leaves no log. 0x18000 has the low 16 bits 0x8000, or -32768 as a signed
// 16-bit number, so it ends like a page count of 0. A page base of -5 is trapped when chapter 1
// opens at start-up, but ends the program when a key or click opens chapter 2 later. An empty
// chapter is trapped in both situations.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFaults,
    ::testing::Values(FaultCase{"EmptyChapterList", 0, directory::kChapterRecordCount, 0, "", 0,
                                "Error -> 381 ", "ErLine -> 28 "},
                      FaultCase{"EmptyFirstChapter", 1, directory::kPageCount, 0, "", 0,
                                "Error -> 381 ", "ErLine -> 1000 "},
                      FaultCase{"PageCountLow16BitsNegative", 1, directory::kPageCount, 0x18000, "",
                                0, "Error -> 381 ", "ErLine -> 1000 "},
                      FaultCase{"FirstPageBadRecord", 1, directory::kPageBase, -5, "", 0,
                                "Error -> 63 ", "ErLine -> 200 "},
                      FaultCase{"ChapterOpenedLaterIsEmpty", 2, directory::kPageCount, 0,
                                "Tab Down Enter", 0, "Error -> 381 ", "ErLine -> 1000 "},
                      FaultCase{"ShowPageOutsideATrap", 2, directory::kPageBase, -5,
                                "Tab Down Enter", 255, "", ""},
                      FaultCase{"ShowPageFromAMouseClick", 2, directory::kPageBase, -5, "L@6,4",
                                255, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StartUpFaultsDetail, FatalFaultSaysWhereAndWaitsForAKey) {
  ViewerHarness h;
  h.WriteBytes(Damaged(2, directory::kPageBase, -5));
  EXPECT_EQ(h.Run("Tab Down Enter"), 255);
  const auto& lines = h.backend.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 1], "Press any key to return to system");
  // Only the fixed wording is compared; the place and the address themselves are left open.
  EXPECT_EQ(lines[lines.size() - 2].rfind("Bad record number in ", 0), 0u);
  EXPECT_NE(lines[lines.size() - 2].find(" at address "), std::string::npos);
  EXPECT_EQ(h.backend.keyWaits(), 1);
}

TEST(StartUpFaultsDetail, LogThatCannotBeWrittenAtStartUpReachesTheLoadTrap) {
  ViewerHarness h;
  h.WriteBytes(Damaged(1, directory::kPageCount, 0));
  // A directory at the log's path makes opening the log for writing fail. The empty first chapter
  // alone would end with code 0 and ErLine 1000, as in the table above; the failed log raises a
  // second fault, which the start-up trap reports before the program ends with 255.
  fs::create_directory(h.dir() / "LUMENO.ERR");
  EXPECT_EQ(h.Run(), 255);
  std::vector<std::string> erLines;
  for (const auto& line : h.backend.lines()) {
    if (line.rfind("ErLine ->", 0) == 0) erLines.push_back(line);
  }
  // The second report, from the start-up trap, replaced the first on the cleared screen.
  EXPECT_EQ(erLines, (std::vector<std::string>{"ErLine -> 200 "}));
  EXPECT_EQ(h.backend.lines().back(), "Press any key to return to system");
}

// The counter is the record count less the chapters named with a leading minus. With "-C" and "-I"
// in the book and the count forced to 1, that is 1 - 2 = -1, and the sign stands where " 22" has
// its blank.
TEST(StartUpFaultsDetail, NegativeNumberedCountShowsWithMinus) {
  ViewerHarness h;
  book_writer::Book book = BuildBook({{"-C", 1}, {"-I", 1}, {"", 1}});
  std::vector<std::uint8_t> image = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  PutInt32(image,
           static_cast<std::size_t>(layout.trailerOffset) + directory::kChapterRecordCount.offset,
           1);
  h.WriteBytes(image);
  ASSERT_EQ(h.Run(), std::nullopt);
  EXPECT_EQ(h.controls().chapterCounter.caption(), "-1");
  EXPECT_EQ(h.controls().chapterList.listCount(), 2);
}

}  // namespace
}  // namespace lumeno::viewer::testing
