// Books back to text and book projects published again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "book/book_session.h"
#include "common/work_dir.h"
#include "publish/commands/publish_main.h"

namespace lumeno::publish {
namespace {

using testing::ReadText;
using testing::WriteText;

// The publisher runs on the test's directory, as if started there.
class ProjectTest : public testing::InWorkDir {
 protected:
  // The copy lies beside the test's own files, so a command line can call it plain "viewer".
  void SetUp() override { std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer")); }

  // Runs the publisher inside the test's process. What it prints on standard output is dropped.
  // When err is given it is overwritten, not added to, so one string can serve several runs and
  // holds the messages of the last.
  int Publish(const std::vector<std::string>& args, std::string* err = nullptr) const {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = PublishMain(args, out, errors, dir_.path());
    if (err != nullptr) *err = errors.str();
    return status;
  }

  // Finds the book by the build's file name pattern, so the tests call it after runs that name no
  // output with -o.
  std::variant<book::OpenedBook, book::BookMissing> OpenHere() const {
    return book::OpenBook(build::kBookFilePattern, Here());
  }

  // The sample book, published as the build publishes it.
  void PublishSample(const std::string& output) {
    const std::string dir = LUMENO_SAMPLE_DIR;
    std::vector<std::string> args{"--viewer",    "viewer",
                                  "--title",     "Sample Book Lumeno",
                                  "--copyright", "(c) 2026 The Lumeno authors",
                                  "--id",        "LUMN",
                                  "--special",   "-C=" + dir + "/contents.txt",
                                  "-o",          output};
    // The order here numbers the chapters: 06-troubleshooting becomes 06, which the tests below
    // look for as 06.txt.
    for (const char* name : {"01-keyboard", "02-mouse", "03-colours", "04-publishing",
                             "05-file-format", "06-troubleshooting"}) {
      args.push_back(dir + "/" + name + ".txt");
    }
    std::string err;
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // step. It also requires the helper to return void.
    ASSERT_EQ(Publish(args, &err), 0) << err;
  }
};

TEST_F(ProjectTest, SampleBookRoundTripsByteForByte) {
  PublishSample("sample.EXE");
  std::string err;
  // Extraction names a text by its chapter's code, as -C.txt or 01.txt, whatever its source file
  // was called, and lists it in book.lumeno beside the book's title.
  ASSERT_EQ(Publish({"--extract", "sample.EXE", "project"}, &err), 0) << err;
  EXPECT_EQ(err, "");
  const std::string manifest = ReadText(In("project/book.lumeno"));
  EXPECT_NE(manifest.find("title: Sample Book Lumeno\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("special: \"-C\" -C.txt\n"), std::string::npos);
  EXPECT_NE(manifest.find("chapter: 06.txt\n"), std::string::npos);
  EXPECT_TRUE(ReadText(In("project/01.txt")).starts_with("Title: Reading with the keyboard\n"));

  ASSERT_EQ(Publish({"--viewer", "viewer", "-o", "again.EXE", "project"}, &err), 0) << err;
  EXPECT_EQ(err, "");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole executables.
  EXPECT_TRUE(ReadText(In("again.EXE")) == ReadText(In("sample.EXE")));
}

TEST_F(ProjectTest, ContentsChapterListsEveryChapter) {
  WriteText(In("a.txt"), "Title: Arrival\nText.\n");
  WriteText(In("b.txt"), "Title: A title long enough to need a second row in the table\nText.\n");
  // The chapter that --contents makes comes before the numbered ones: LoadChapter knows it as 1,
  // and a.txt, whose code is 01, as 2.
  ASSERT_EQ(Publish({"--viewer", "viewer", "--contents", "-C", "a.txt", "b.txt"}), 0);
  auto result = OpenHere();
  // This refers into result, which must live as long as opened is used. std::get throws if no book
  // was found.
  auto& opened = std::get<book::OpenedBook>(result);
  EXPECT_EQ(opened.chapterListItems, (std::vector<std::string>{"-C", "01", "02"}));
  const book::ChapterLoad contents = opened.session.LoadChapter(1);
  EXPECT_EQ(contents.chapterTitle, "Contents");
  const book::PageRecord& page = opened.session.ReadPage(static_cast<float>(contents.pageBase + 1));
  // In code page 437 \xB3 is an upright line and \xC0 a lower left corner. The lines checked are
  // the table's head, a row for each chapter with the list's own entry first, a second row for the
  // long title with the code left blank, and the foot.
  EXPECT_TRUE(page.line(2).starts_with(" \xB3 Code \xB3 Chapter")) << page.line(2);
  EXPECT_TRUE(page.line(4).starts_with(" \xB3  -C  \xB3 Contents  ")) << page.line(4);
  EXPECT_TRUE(page.line(5).starts_with(" \xB3  01  \xB3 Arrival")) << page.line(5);
  EXPECT_TRUE(page.line(6).starts_with(" \xB3  02  \xB3 A title")) << page.line(6);
  EXPECT_TRUE(page.line(7).starts_with(" \xB3      \xB3 t")) << page.line(7);  // the title goes on
  EXPECT_TRUE(page.line(8).starts_with(" \xC0")) << page.line(8);
}

TEST_F(ProjectTest, LongContentsRunOnOverPages) {
  std::vector<std::string> args{"--viewer", "viewer", "--contents", "TC"};
  for (int i = 0; i < 30; ++i) {
    WriteText(In("c" + std::to_string(i) + ".txt"),
              "Title: Chapter " + std::to_string(i) + "\nx\n");
    args.push_back("c" + std::to_string(i) + ".txt");
  }
  ASSERT_EQ(Publish(args), 0);
  auto result = OpenHere();
  // Thirty chapters and the list's own entry make 31 rows, which take three pages.
  EXPECT_EQ(std::get<book::OpenedBook>(result).session.LoadChapter(1).pageListItems.size(), 3u);
}

TEST_F(ProjectTest, DamagedBookIsExtractedAsFarAsItReads) {
  PublishSample("sample.EXE");
  const auto length = std::filesystem::file_size(In("sample.EXE"));
  // The cut takes the trailer away and leaves some records pointing past the new end. Extraction
  // still succeeds with status 0 and reports the losses as warnings.
  std::filesystem::resize_file(In("sample.EXE"), length - 5000);
  std::string err;
  ASSERT_EQ(Publish({"--extract", "sample.EXE", "project"}, &err), 0) << err;
  EXPECT_NE(err.find("the trailer cannot be read"), std::string::npos) << err;
  EXPECT_NE(err.find("lie beyond the end of the file; not extracted"), std::string::npos) << err;
  const std::string manifest = ReadText(In("project/book.lumeno"));
  EXPECT_NE(manifest.find("special: \"-C\" -C.txt\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("chapter: 06.txt\n"), std::string::npos) << manifest;
  // What was read publishes again.
  EXPECT_EQ(
      Publish({"--viewer", "viewer", "--title", "Rescued", "-o", "rescued.EXE", "project"}, &err),
      0)
      << err;

  // With no trailer and no directory there is nothing to go by, so this is an error and not a
  // warning.
  WriteText(In("garbage"), std::string(5000, 'x'));
  EXPECT_EQ(Publish({"--extract", "garbage", "none"}, &err), 1);
  EXPECT_NE(err.find("neither a trailer nor a chapter directory"), std::string::npos) << err;
  // Into a file: one line that says so.
  EXPECT_EQ(Publish({"--extract", "sample.EXE", "garbage"}, &err), 1);
  // The target is the file written above, not a folder. The book is still the damaged one, so its
  // warnings come first and only the end of the messages is compared.
  EXPECT_TRUE(err.ends_with("warnings (2 others)\nlumeno-publish: garbage is not a folder\n"))
      << err;
}

TEST_F(ProjectTest, AFolderWithoutManifestPublishesItsTextsInNameOrder) {
  std::filesystem::create_directory(In("tutorial"));
  // The files are written out of name order, 02 before 01, and the last two must be passed over:
  // one has no text extension, the other starts with a dot. The chapters get their titles in three
  // ways: from a "Title:" line, from the first heading even when text precedes it, and from the
  // file's name without its extension.
  WriteText(In("tutorial/02-next.md"), "Some words first.\n\n## Second *step*\n\nText.\n");
  WriteText(In("tutorial/01-start.txt"), "Title: First\nThe start.\n");
  WriteText(In("tutorial/03-end.txt"), "No title here.\n");
  WriteText(In("tutorial/notes.pdf"), "%PDF");
  WriteText(In("tutorial/.hidden.txt"), "Title: Hidden\n");
  std::string err;
  ASSERT_EQ(Publish({"--viewer", "viewer", "tutorial"}, &err), 0) << err;
  EXPECT_EQ(err, "");  // a title by rule is no warning
  auto result = OpenHere();
  auto& opened = std::get<book::OpenedBook>(result);
  EXPECT_EQ(opened.session.bookTitle(), "tutorial");
  std::vector<std::string> titles;
  // LoadChapter counts from 1, so k runs up to the size itself.
  for (int k = 1; k <= static_cast<int>(opened.chapterListItems.size()); ++k) {
    titles.push_back(opened.session.LoadChapter(k).chapterTitle);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"First", "Second step", "03-end"}));

  // The words before the heading in 02-next.md become a chapter apart from "Second step", which
  // makes 1 + 2 + 1 chapters. The title given here replaces the folder's name.
  ASSERT_EQ(Publish({"--viewer", "viewer", "--title", "A Tutorial", "--split=2", "tutorial"}, &err),
            0)
      << err;
  auto split = OpenHere();
  EXPECT_EQ(std::get<book::OpenedBook>(split).session.bookTitle(), "A Tutorial");
  EXPECT_EQ(std::get<book::OpenedBook>(split).chapterListItems.size(), 4u);  // 02 splits in two

  std::filesystem::create_directory(In("empty"));
  // A folder with nothing to publish ends in status 1 rather than in a book without chapters.
  EXPECT_EQ(Publish({"--viewer", "viewer", "empty"}, &err), 1);
  EXPECT_NE(err.find("empty: holds no book.lumeno and no .txt or .md files to publish"),
            std::string::npos)
      << err;
}

TEST_F(ProjectTest, BadManifestsNameTheLine) {
  std::filesystem::create_directory(In("p"));
  WriteText(In("p/book.lumeno"), "Lumeno book project\ntitle: T\ncolour: red\n");
  std::string err;
  EXPECT_EQ(Publish({"--viewer", "viewer", "p"}, &err), 1);
  EXPECT_NE(err.find("p/book.lumeno:3: unknown key \"colour\""), std::string::npos) << err;
}

}  // namespace
}  // namespace lumeno::publish
