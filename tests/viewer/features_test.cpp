// The menu's fuller items in the viewer, in process: only in a book that has them, and
// what each does.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/work_dir.h"
#include "script.h"
#include "viewer/screen_save.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

namespace fs = std::filesystem;
using build::Feature;
using build::Features;
using lumeno::testing::ReadText;
using lumeno::testing::WriteText;

std::string Screen(const ViewerHarness& h) {
  std::string screen;
  for (const auto& row : h.backend.Rows()) screen += row + "\n";
  return screen;
}

// "-C" 2 pages, "01" 3, "02" 2. "harbour" stands on -C p2 (twice), 01 p3 and 02 p1.
book_writer::Book HarbourBook() {
  lumeno::testing::BookLook look = lumeno::testing::DefaultLook();
  look.pageLines = [](const lumeno::testing::ChapterPlace& at, int page) {
    std::vector<std::string> lines{at.name + " p" + std::to_string(page), "second line"};
    const std::string here = at.name + " p" + std::to_string(page);
    if (here == "-C p2") lines.push_back("The Harbour, and the harbour wall");
    if (here == "01 p3") lines.push_back("  HARBOUR MASTER");
    if (here == "02 p1") lines.push_back("no harbours here? one.");
    return lines;
  };
  return lumeno::testing::BuildBook(look, {{"-C", 2}, {"", 3}, {"", 2}});
}

class FeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.WriteBook(HarbourBook());
    h.setup = ReaderSetup{.features = Features::All(), .stateFolder = StateFolder()};
  }
  std::string StateFolder() const { return (h.dir() / "state" / "lumeno").string(); }
  // The one state file, or "" when there is none.
  std::string StateFileText() const {
    if (!fs::exists(StateFolder())) return "";
    for (const auto& entry : fs::directory_iterator(StateFolder())) {
      return ReadText(entry.path().string());
    }
    return "";
  }
  void Run(std::string_view script) {
    PushScript(h.backend, script);
    ASSERT_EQ(h.Run(), std::nullopt);
  }
  ViewerHarness h;
};

// Find, Return to Hyp Start, Set and Go To Book Mark, Word Line Count, Disk Screen Save and
// Current Color Save: 1 for each enabled.
std::string EnabledItems(const ViewerMenu& m) {
  std::string enabled;
  for (const tk::MenuItem* item :
       {&m.find, &m.returnToFind, &m.setMark, &m.goToMark, &m.count, &m.screenSave, &m.colorSave}) {
    enabled += item->enabled ? '1' : '0';
  }
  return enabled;
}

TEST_F(FeaturesTest, EachFeatureEnablesItsItemsOnly) {
  const struct {
    std::uint32_t bits;
    const char* enabled;
  } cases[] = {
      {0, "0000000"}, {1, "1100000"},  {2, "0011000"},  {4, "0000100"},
      {8, "0000010"}, {16, "0000001"}, {31, "1111111"},
  };
  for (const auto& c : cases) {
    h.setup.features = Features::FromBits(c.bits);
    Run("");
    EXPECT_EQ(EnabledItems(h.viewer->menu), c.enabled) << c.bits;
  }
}

TEST_F(FeaturesTest, WithoutFeaturesTheKeysDoNothing) {
  h.setup = ReaderSetup{};
  Run("Down");
  const std::string before = Screen(h);
  Run("Down F2 F3 F4 F5 F6 F7 F8");
  EXPECT_EQ(Screen(h), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(h.dir()), fs::directory_iterator{}), 1);
  // With all of them, Print Screen and Book Select still do nothing.
  h.setup.features = Features::All();
  Run("Down F2 F6");
  EXPECT_EQ(Screen(h), before);
}

TEST_F(FeaturesTest, FindListsTheMatchesFromThePageOnWrappingAndShowsTheOneChosen) {
  Run("Enter Enter F7 h a r b o u r Enter");  // from 01 p1
  const std::string list = Screen(h);
  EXPECT_NE(list.find("4 matches of \"harbour\""), std::string::npos) << list;
  const std::size_t first = list.find("01  03    HARBOUR MASTER");
  const std::size_t second = list.find("02  01  no harbours here? one.");
  const std::size_t third = list.find("-C  02  The Harbour, and the harbour wall");
  ASSERT_NE(first, std::string::npos) << list;
  ASSERT_NE(second, std::string::npos) << list;
  ASSERT_NE(third, std::string::npos) << list;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);  // the start of the book comes after its end

  Run("Enter Enter F7 h a r b o u r Enter Down Down Enter");
  EXPECT_EQ(h.PageLine(), "-C p2");
  EXPECT_EQ(h.controls().chapterList.listIndex(), 0);
  EXPECT_EQ(h.controls().pageList.listIndex(), 1);
  EXPECT_EQ(h.Focused(), Focus::PageList);
  EXPECT_EQ(h.controls().PageLine(3).marks(), (std::vector<tk::CaptionSpan>{{4, 7}, {21, 7}}));
  EXPECT_TRUE(h.controls().PageLine(1).marks().empty());
  EXPECT_EQ(h.backend.screen().At(6, 17 + 4).back, 0);  // reverse video: black behind
  EXPECT_EQ(h.backend.screen().At(6, 17 + 4).fore, 7);
}

TEST_F(FeaturesTest, F7GoesToTheNextPageWithAMatchAndF8BackToTheStart) {
  // The box's text stays; F7 alone then goes on from the page on screen.
  Run("Enter Enter Down F7 h a r b o u r Enter Enter");
  EXPECT_EQ(h.PageLine(), "01 p3");
  Run("Enter Enter Down F7 h a r b o u r Enter Enter F7");
  EXPECT_EQ(h.PageLine(), "02 p1");
  EXPECT_EQ(h.controls().PageLine(3).marks(), (std::vector<tk::CaptionSpan>{{3, 7}}));
  Run("Enter Enter Down F7 h a r b o u r Enter Enter F7 F7");
  EXPECT_EQ(h.PageLine(), "-C p2");  // wrapped
  Run("Enter Enter Down F7 h a r b o u r Enter Enter F7 F7 Down");
  EXPECT_TRUE(h.controls().PageLine(3).marks().empty());  // until the next page
  Run("Enter Enter Down F7 h a r b o u r Enter Enter F7 F7 F8");
  EXPECT_EQ(h.PageLine(), "01 p2");  // where the first search began
  // Another search does not move that start.
  Run("Enter Enter Down F7 h a r b o u r Enter Enter M-m f End BSpace s Enter Enter F8");
  EXPECT_EQ(h.PageLine(), "01 p2");
}

TEST_F(FeaturesTest, NoMatchCancelAndNoSearchChangeNothing) {
  Run("Down F7 l i g h t h o u s e Enter");
  EXPECT_NE(Screen(h).find("No match for \"lighthouse\" in the book"), std::string::npos)
      << Screen(h);
  Run("Down F7 l i g h t h o u s e Enter Enter");
  EXPECT_EQ(h.PageLine(), "-C p2");
  Run("Down F7 h a r b o u r Enter Esc");
  EXPECT_EQ(h.PageLine(), "-C p2");
  EXPECT_TRUE(h.controls().PageLine(3).marks().empty());
  Run("Down F7 h a r b o u r Esc");  // the box cancelled: nothing searched
  Run("Down F8");
  EXPECT_EQ(h.PageLine(), "-C p2");
}

TEST_F(FeaturesTest, AMarkIsKeptAndTheBookOpensAtItNextTime) {
  Run("Enter Enter Down Down F4");
  EXPECT_NE(h.Row(23).find("Book mark set: chapter 01, page 03"), std::string::npos);
  EXPECT_EQ(StateFileText(), "Lumeno reader state\nid: FIXT\ntitle: Fixture Book\nmark: 2 3\n");
  Run("");
  EXPECT_EQ(h.PageLine(), "01 p3");
  EXPECT_EQ(h.controls().chapterList.listIndex(), 1);
  EXPECT_NE(h.Row(23).find("Opened at the book mark: chapter 01, page 03"), std::string::npos);
  Run("Home F5");
  EXPECT_EQ(h.PageLine(), "01 p3");
  // Without the feature the mark is not read.
  h.setup.features = Features::FromBits(1);
  Run("");
  EXPECT_EQ(h.PageLine(), "-C p1");
}

TEST_F(FeaturesTest, DamagedForeignAndUnfittingStateIsIgnored) {
  Run("Down F4");
  const std::string kept = StateFileText();
  const std::string path = fs::directory_iterator(StateFolder())->path().string();
  const struct {
    const char* name;
    std::string text;
    const char* box;  // what a box says at the start, or nothing
  } cases[] = {
      {"damaged", "Lumeno reader state\nid: FIXT\nmark: 2", nullptr},
      {"foreign", "Lumeno reader state\nid: FIXT\ntitle: Other Book\nmark: 1 2\n", nullptr},
      {"garbage", std::string(5000, 'x'), nullptr},
      {"gone chapter", "Lumeno reader state\nid: FIXT\ntitle: Fixture Book\nmark: 4 1\n",
       "its chapter is not in it"},
      // The mark keeps the chapter's place in the list; the box names it by its entry.
      {"gone page", "Lumeno reader state\nid: FIXT\ntitle: Fixture Book\nmark: 3 3\n",
       "chapter 02 has no page 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(path, c.text);
    Run("");
    EXPECT_EQ(h.PageLine(), "-C p1");
    if (c.box == nullptr) {
      EXPECT_EQ(Screen(h).find("book mark"), std::string::npos) << Screen(h);
      Run("F5");
      EXPECT_NE(Screen(h).find("This book has no book mark yet"), std::string::npos);
      continue;
    }
    // A mark that does not fit says so at the start, and on F5.
    EXPECT_NE(Screen(h).find(c.box), std::string::npos) << Screen(h);
    Run("Enter");
    EXPECT_EQ(h.PageLine(), "-C p1");
    EXPECT_EQ(Screen(h).find("book mark"), std::string::npos) << Screen(h);
    Run("Enter Down F5");
    EXPECT_NE(Screen(h).find(c.box), std::string::npos) << Screen(h);
    EXPECT_EQ(h.PageLine(), "-C p2");
  }
  // A link in the state file's place is not followed.
  fs::remove(path);
  WriteText(h.dir() / "elsewhere", kept);
  fs::create_symlink(h.dir() / "elsewhere", path);
  Run("");
  EXPECT_EQ(h.PageLine(), "-C p1");
}

TEST_F(FeaturesTest, AMarkWithoutAStateFolderSaysSo) {
  h.setup.stateFolder.reset();
  Run("Down F4");
  EXPECT_NE(Screen(h).find("neither XDG_STATE_HOME nor HOME names a folder"), std::string::npos);
  WriteText(h.dir() / "state", "a file where the folder should be");
  h.setup.stateFolder = (h.dir() / "state" / "lumeno").string();
  Run("Down F4");
  EXPECT_NE(Screen(h).find("Not kept for this book: "), std::string::npos) << Screen(h);
}

TEST_F(FeaturesTest, ColorsAreKeptForTheBook) {
  Run("- - - = M-m c");
  EXPECT_NE(h.Row(23).find("Colors kept for this book"), std::string::npos);
  EXPECT_NE(StateFileText().find("\ncolors: 3 0 10 1 color\n"), std::string::npos);
  Run("");
  EXPECT_EQ(h.controls().PageLine(1).backColor(), 10);
  EXPECT_EQ(h.controls().PageLine(1).foreColor(), 1);
  EXPECT_EQ(h.controls().outerFrame.backColor(), 3);
  Run("M-m m M-m c");  // the mono scheme, kept
  Run("");
  EXPECT_EQ(h.controls().outerFrame.backColor(), 7);
  EXPECT_FALSE(h.toolkit->interfaceColors().threeD);
}

TEST_F(FeaturesTest, WordLineCountCountsTheChapterAndTheBook) {
  Run("Enter Enter M-m w");
  const std::string screen = Screen(h);
  EXPECT_NE(screen.find("Word Line Count"), std::string::npos) << screen;
  // 01: three pages of two lines ("01 pN", "second line"), one more line of two words.
  EXPECT_NE(screen.find("Chapter 01           3         7        14"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Book                 7        17        40"), std::string::npos) << screen;
}

TEST_F(FeaturesTest, ScreensGoToTheFirstFreeNameNeverOverAFile) {
  WriteText(h.dir() / "LUMENO01.TXT", "older");
  fs::create_symlink(h.dir() / "nowhere", h.dir() / "LUMENO02.TXT");
  Run("Down F3");
  EXPECT_NE(h.Row(23).find("Screen saved to LUMENO03.TXT"), std::string::npos) << h.Row(23);
  EXPECT_EQ(ReadText((h.dir() / "LUMENO01.TXT").string()), "older");
  EXPECT_FALSE(fs::exists(h.dir() / "nowhere"));
  const std::string text = ReadText((h.dir() / "LUMENO03.TXT").string());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_TRUE(text.starts_with("  Menu\n\u250C\u2500")) << text;
  EXPECT_NE(text.find("\u2502-C p2"), std::string::npos) << text;  // the page as it stood

  for (int n = 4; n <= 99; ++n) {
    WriteText(h.dir() / ((n < 10 ? "LUMENO0" : "LUMENO") + std::to_string(n) + ".TXT"), "");
  }
  Run("F3");
  EXPECT_NE(Screen(h).find("LUMENO01.TXT to LUMENO99.TXT all exist"), std::string::npos);
}

TEST(ScreenTextTest, RowsAsTheGlyphsWithoutTrailingBlanks) {
  CellScreen screen;
  screen.Text(0, 2, "Menu", 0, 7);
  screen.Text(1, 0, "\xDA\xC4 x\0", 0, 7);  // a zero byte shows as a blank
  const std::string text = ScreenText(screen);
  EXPECT_TRUE(text.starts_with("  Menu\n\u250C\u2500 x\n\n")) << text;
  EXPECT_EQ(text.size(), std::string("  Menu\n\u250C\u2500 x\n").size() + 23);
}

}  // namespace
}  // namespace lumeno::viewer::testing
