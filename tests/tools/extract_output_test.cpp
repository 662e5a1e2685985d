// What --extract writes: every file made new in the folder named, never through an entry
// that was there, each chapter in a file of its own, each page once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "publisher_run.h"

namespace lumeno::publish {
namespace {

using testing::ReadText;
using testing::WriteText;

// Starts each test with book.EXE, published from a special chapter -C and two numbered ones, so
// that a full extraction gives -C.txt, 01.txt, 02.txt and book.lumeno.
class ExtractOutput : public testing::PublisherRun {
 protected:
  void SetUp() override {
    PublisherRun::SetUp();
    WriteText(In("c.txt"), "Title: Contents\nthe contents\n");
    WriteText(In("one.txt"), "Title: One\nthe first\n");
    WriteText(In("two.txt"), "Title: Two\nthe second\n");
    const Result run = Publish({"--viewer", "viewer", "--title", "T", "--special", "-C=c.txt", "-o",
                                "book.EXE", "one.txt", "two.txt"});
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a book that
    // was not published.
    ASSERT_EQ(run.status, 0) << run.err;
  }

  // Names directly inside the folder, whatever their kind: links, pipes and subfolders count too.
  // The set makes comparisons independent of the order in which the iterator gives them.
  std::set<std::string> Entries(const std::string& dir) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(In(dir))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // lstat looks at the entry itself, so a link to a regular file gives false, as does a missing
  // name; stat would follow the link and hide the difference.
  bool IsOrdinary(const std::string& name) const {
    struct stat st {};
    return ::lstat(In(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  // A book of `codes` special chapters and `numbered` numbered ones on the real viewer; each
  // page's first line says which chapter it is ("c2 p1 l1").
  void WriteBookOf(const std::vector<std::string>& codes, int numbered, const std::string& path) {
    // One page for each chapter: two codes with 2 numbered chapters give four. The special
    // chapters come first, so the code at index 0 is marked c1.
    std::vector<int> pages(codes.size() + static_cast<std::size_t>(numbered), 1);
    book_writer::Book book = testing::SampleBook(pages, codes);
    book.viewer = ReadText(In("viewer"));
    testing::WriteBook(book, In(path));
  }
};

TEST_F(ExtractOutput, NeverWritesThroughWhatIsThereAlready) {
  std::filesystem::create_directories(In("victim"));
  WriteText(In("victim/v"), "precious");
  ::chmod(In("victim/v").c_str(), 0600);
  std::filesystem::create_directories(In("out"));
  std::filesystem::create_symlink("../victim/v", In("out/01.txt"));
  // A dangling link: a check that follows links would report nothing there, and creating the file
  // through it would make victim/new.
  std::filesystem::create_symlink("../victim/new", In("out/book.lumeno"));
  // Opening a pipe for writing would wait for a reader, so a run that did not look first would
  // hang here.
  ASSERT_EQ(::mkfifo(In("out/-C.txt").c_str(), 0644), 0);
  const std::set<std::string> before = Entries("out");

  const Result refused = Publish({"--extract", "book.EXE", "out"});
  EXPECT_EQ(refused.status, 1);
  // Three of the four names to write are taken; 02.txt is free, yet the refusal covers it too, so
  // the folder must stay as it was.
  EXPECT_NE(refused.err.find("lumeno-publish: out/-C.txt and 2 more of the files to write are "
                             "there already; nothing extracted (--force replaces them)"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Entries("out"), before);
  EXPECT_FALSE(IsOrdinary("out/01.txt"));

  // With --force each entry must be replaced, not written through: the names become regular files
  // while the links' targets stay as they were.
  const Result forced = Publish({"--extract", "book.EXE", "out", "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  for (const char* name : {"out/01.txt", "out/02.txt", "out/-C.txt", "out/book.lumeno"}) {
    EXPECT_TRUE(IsOrdinary(name)) << name;
  }
  EXPECT_EQ(ReadText(In("victim/v")), "precious");
  EXPECT_FALSE(std::filesystem::exists(In("victim/new")));
  // The folder left by the forced run is complete: publishing it gives the first book byte for
  // byte.
  ASSERT_EQ(Publish({"--viewer", "viewer", "-o", "again.EXE", "out"}).status, 0);
  EXPECT_TRUE(ReadText(In("again.EXE")) == ReadText(In("book.EXE")));

  // --force removes files, never folders.
  std::filesystem::create_directories(In("kept/02.txt"));
  const Result folder = Publish({"--extract", "book.EXE", "kept", "--force"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("cannot replace kept/02.txt: Is a directory"), std::string::npos)
      << folder.err;
  EXPECT_TRUE(std::filesystem::is_directory(In("kept/02.txt")));
}

// The folder named must be a real one or not exist yet, in which case its missing parents are made
// as well.
TEST_F(ExtractOutput, TheFolderIsNoLinkAndNoFile) {
  std::filesystem::create_directory(In("real"));
  std::filesystem::create_symlink("real", In("link"));
  WriteText(In("file"), "a file");
  // A trailing slash or /. makes lstat resolve the link and see a plain folder, so those spellings
  // need rows of their own.
  const struct {
    const char* dir;
    const char* message;
  } table[] = {
      {"link", "link is a symbolic link; name the folder itself to write into"},
      {"link/", "link/ is a symbolic link"},
      {"link/.", "link/. is a symbolic link"},
      {"file", "file is not a folder"},
      {"file/sub", "file/sub is not a folder"},
  };
  for (const auto& c : table) {
    const Result run = Publish({"--extract", "book.EXE", c.dir});
    EXPECT_EQ(run.status, 1) << c.dir;
    EXPECT_NE(run.err.find("lumeno-publish: " + std::string(c.message)), std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(Entries("real").empty());
  EXPECT_EQ(ReadText(In("file")), "a file");

  const Result made = Publish({"--extract", "book.EXE", "new/deeper"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(IsOrdinary("new/deeper/book.lumeno"));
}

// Codes that would give the same file name, even to a file system that ignores case, give
// each chapter a name of its own; the manifest says which, and nothing is lost.
TEST_F(ExtractOutput, EveryChapterGetsAFileOfItsOwn) {
  // Each book also has numbered chapters 01 and 02, so a special "01" has to give way. The suffix
  // goes up until the name is free: -c, -C, -c become -c.txt, -C_2.txt, -c_3.txt, distinct even
  // when case is ignored.
  const struct {
    std::vector<std::string> codes;
    std::vector<std::string> files;  // the special chapters' files, in their order
  } table[] = {
      {{"01"}, {"01_2.txt"}},
      {{"-C", "-C"}, {"-C.txt", "-C_2.txt"}},
      {{"-c", "-C", "-c"}, {"-c.txt", "-C_2.txt", "-c_3.txt"}},
      {{"BO"}, {"BO.txt"}},
  };
  for (const auto& c : table) {
    // c is a reference into table, so the subtraction gives the row number: out0 to out3. With a
    // copy it would be meaningless.
    const std::string dir = "out" + std::to_string(&c - table);
    WriteBookOf(c.codes, 2, dir + ".EXE");
    const Result run = Publish({"--extract", dir + ".EXE", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected{"01.txt", "02.txt", "book.lumeno"};
    expected.insert(c.files.begin(), c.files.end());
    EXPECT_EQ(Entries(dir), expected) << dir;
    const std::string manifest = ReadText(In(dir + "/book.lumeno"));
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      const std::string line = "special: \"" + c.codes[i] + "\" " + c.files[i] + "\n";
      EXPECT_NE(manifest.find(line), std::string::npos) << manifest;
      // The marker in the text shows that each file holds its own chapter's page, which the file
      // names alone could not prove.
      EXPECT_NE(ReadText(In(dir + "/" + c.files[i])).find("c" + std::to_string(i + 1) + " p1 l1"),
                std::string::npos)
          << c.files[i];
      if (c.files[i] != c.codes[i] + ".txt") {
        EXPECT_NE(run.err.find("warning: special chapter \"" + c.codes[i] + "\" is written to " +
                               c.files[i] + ", as " + c.codes[i] + ".txt is another chapter's"),
                  std::string::npos)
            << run.err;
      }
    }
  }
  // A special "01" beside numbered chapter 01 publishes again as it was.
  const Result again = Publish({"--viewer", "viewer", "-o", "again.EXE", "out0"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(ReadText(In("again.EXE")) == ReadText(In("out0.EXE")));
}

// A hostile book whose 32773 chapters all name the same 32767 pages: one chapter gets them,
// so that what is written is never more than the book holds.
TEST_F(ExtractOutput, APageIsWrittenOnceHoweverManyChaptersNameIt) {
  constexpr std::int32_t kDirectoryBase = 10;
  constexpr std::int32_t kChapters = 32773;
  constexpr std::int32_t kPageBase = 4000;  // past the directory
  constexpr std::int32_t kPages = 32767;
  constexpr std::int64_t kPagesEnd = std::int64_t{kPageBase + kPages} * 1242;
  // 1242 is 9 times 138, so the pages end on a 138-byte boundary, at 36767 * 9 = 330903 units. Two
  // more units complete the file: one left spare and the last for the trailer.
  constexpr std::int64_t kLength = (kPagesEnd / 138 + 2) * 138;
  std::vector<book_writer::Piece> pieces;
  std::vector<std::uint8_t> directory;
  // Written out in full, these chapters would come to 32773 * 32767 pages, over a thousand
  // million, from a file of about 46 MB.
  for (int k = 1; k <= kChapters; ++k) {
    const auto record = book_writer::EncodeChapterRecord(kPageBase, kPages, "01", "Same");
    directory.insert(directory.end(), record.begin(), record.end());
  }
  pieces.push_back({kDirectoryBase * 138, directory});
  book_writer::Page page;
  page.lines = {"the one page"};
  const auto first = book_writer::EncodePageRecord(page, "01");
  // Only the first of the 32767 pages gets a record; no piece is supplied for the others.
  pieces.push_back({std::int64_t{kPageBase} * 1242, {first.begin(), first.end()}});
  const auto trailer = book_writer::EncodeTrailer(
      {.directoryBase = kDirectoryBase, .chapterRecordCount = kChapters, .bookTitle = "Same"});
  pieces.push_back({kLength - 138, {trailer.begin(), trailer.end()}});
  book_writer::WriteSparseFile(In("same.EXE"), kLength, pieces);

  const Result run = Publish({"--extract", "same.EXE", "out"});
  ASSERT_EQ(run.status, 0) << run.err.substr(0, 2000);
  EXPECT_EQ(run.out, "out: 1 chapter, 32767 pages extracted\n");
  EXPECT_EQ(Entries("out"), (std::set<std::string>{"01.txt", "book.lumeno"}));
  EXPECT_NE(run.err.find("same.EXE: warning: chapter 02: its pages are chapter 01's too, and a "
                         "page is extracted once; not extracted\n"),
            std::string::npos);
  EXPECT_TRUE(run.err.ends_with("same.EXE: 32772 warnings (32772 others)\n"));
  EXPECT_TRUE(ReadText(In("out/01.txt")).starts_with("Title: Same\nLayout: fixed\nthe one page\n"));

  // Chapters that share some pages: the later one is left out, the ones after it are not.
  book_writer::Book book = testing::SampleBook({3, 2, 2});
  book.viewer = ReadText(In("viewer"));
  std::vector<std::uint8_t> image = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  // Chapter 2 now starts on chapter 1's last page and names 2 pages, the second being its own old
  // first page. It is dropped whole, so 3 + 2 = 5 of the 7 pages are extracted.
  const auto shifted = book_writer::EncodeChapterRecord(layout.pageBases[1] - 1, 2, "02", "Over");
  std::copy(shifted.begin(), shifted.end(), image.begin() + layout.ChapterRecordOffset(2));
  book_writer::WriteImage(In("overlap.EXE"), image);
  const Result overlap = Publish({"--extract", "overlap.EXE", "part"});
  ASSERT_EQ(overlap.status, 0) << overlap.err;
  EXPECT_EQ(overlap.out, "part: 2 chapters, 5 pages extracted\n");
  EXPECT_NE(overlap.err.find("chapter 02: its pages are chapter 01's too"), std::string::npos)
      << overlap.err;
  // File numbers follow the chapters extracted, so the book's third chapter lands in 02.txt.
  EXPECT_NE(ReadText(In("part/02.txt")).find("c3 p1 l1"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::publish
