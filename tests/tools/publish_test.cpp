/*
 * Runs the publisher in a scratch directory and checks what a user gets from it: the exit status,
 * the two output streams and the book file, which is opened again through the book reader. The
 * fixture lays out a viewer and three small texts before each test, Publish runs one command line
 * and returns its outcome, and OpenHere reads the book that a run without -o leaves behind. Order
 * matters within a test, because a later run without -o replaces the same pagoruna.EXE. The last
 * test starts the installed command through a shell instead of calling PublishMain.
 */
#include "publish/commands/publish_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "book/book_session.h"
#include "common/test_book.h"
#include "common/work_dir.h"
#include "publish/viewers/arch.h"
#include "utf16_bytes.h"

namespace lumeno::publish {
namespace {

using testing::Utf16Le;
using testing::WriteText;

// What one run leaves for a test to check, copied out of its streams, so results of several runs
// can be held side by side.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// The publisher runs on the test's directory, as if started there.
class PublishTest : public testing::InWorkDir {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer"));
    WriteText(In("contents.txt"),
              "Title: Contents\n\n 1. Arrival ........ 1\n 2. Departure ...... 2\n");
    WriteText(In("one.txt"),
              "Title: Arrival\n\nThe train came in at dawn, and the platform was empty except "
              "for a porter asleep on his cart.\n\nShe waited.\n\f\u2554\u2550\u2557 Caf\u00e9\n");
    WriteText(In("two.txt"), "Title: Departure\nA short one.\n");
  }

  // Both streams are new for each call, so a result never holds messages of an earlier run.
  Result Publish(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int status = PublishMain(args, out, err, dir_.path());
    return {status, out.str(), err.str()};
  }

  // The variant holds BookMissing when no book is found, so a test either asks holds_alternative
  // first or lets std::get throw.
  std::variant<book::OpenedBook, book::BookMissing> OpenHere() const {
    return book::OpenBook(build::kBookFilePattern, Here());
  }

  // The extra arguments go after the chapter files, so options such as -o are also accepted there.
  // Without -o the book is written to pagoruna.EXE.
  Result PublishSample(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--title",  "A Journey", "--copyright", "(c) Porthaven Press",
                                  "--id",     "JRNY",      "--special",   "-C=contents.txt",
                                  "--viewer", "viewer",    "one.txt",     "two.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Publish(args);
  }
};

TEST_F(PublishTest, RoundTripThroughBookAccess) {
  const Result run = PublishSample();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  struct stat st {};
  ASSERT_EQ(::stat(In("pagoruna.EXE").c_str(), &st), 0);
  // The book is a program that a reader starts, so the execute bits have to be set.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // A finished run must leave no dot-named file beside the book.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  const std::string viewer = testing::ReadText(In("viewer"));
  // A book is the viewer's bytes with the records behind them, so its first viewer.size() bytes
  // must equal the viewer file.
  EXPECT_EQ(testing::ReadText(In("pagoruna.EXE")).substr(0, viewer.size()), viewer);  // unchanged

  auto result = OpenHere();
  ASSERT_TRUE(std::holds_alternative<book::OpenedBook>(result));
  auto& opened = std::get<book::OpenedBook>(result);
  // The special chapter is listed before the numbered ones. LoadChapter counts along this list
  // from 1: 1 is "-C", 2 is "01" and 3 is "02".
  EXPECT_EQ(opened.chapterListItems, (std::vector<std::string>{"-C", "01", "02"}));
  book::BookSession& session = opened.session;
  EXPECT_EQ(session.bookTitle(), "A Journey");
  EXPECT_EQ(session.copyrightLine(), "(c) Porthaven Press");
  EXPECT_EQ(session.currentChapter().bookId(), "JRNY");

  const book::ChapterLoad contents = session.LoadChapter(1);
  EXPECT_EQ(contents.chapterTitle, "Contents");
  // Pages are numbered through the whole book, so a chapter's first page is its pageBase plus 1.
  EXPECT_EQ(session.ReadPage(static_cast<float>(contents.pageBase + 1)).line(1),
            testing::Stored(" 1. Arrival ........ 1"));

  const book::ChapterLoad one = session.LoadChapter(2);
  EXPECT_EQ(one.chapterTitle, "Arrival");
  EXPECT_EQ(one.pageListItems, (std::vector<std::string>{"01", "02"}));
  // This is a reference to what ReadPage returned, and the checks on it are done before the second
  // page is read.
  const book::PageRecord& first = session.ReadPage(static_cast<float>(one.pageBase + 1));
  EXPECT_EQ(first.codeV(), 2.0f);
  // This line is exactly 60 characters long and fills the page's width, so "for" starts the next
  // one.
  EXPECT_EQ(first.line(1),
            testing::Stored("The train came in at dawn, and the platform was empty except"));
  EXPECT_EQ(first.line(2), testing::Stored("for a porter asleep on his cart."));
  EXPECT_EQ(first.line(3), testing::Stored(""));
  EXPECT_EQ(first.line(4), testing::Stored("She waited."));
  // A line the text does not reach is stored as 60 spaces, not as an empty string.
  EXPECT_EQ(first.line(5), std::string(60, ' '));
  EXPECT_EQ(session.ReadPage(static_cast<float>(one.pageBase + 2)).line(1),
            testing::Stored("\xC9\xCD\xBB Caf\x82"));

  EXPECT_EQ(session.LoadChapter(3).chapterTitle, "Departure");
}

// Without --title the title line would start " - ": the first numbered chapter titles the
// book, and the publisher says so; a file's name titles its chapter, less a text extension.
TEST_F(PublishTest, AnUntitledBookTakesItsFirstChaptersTitle) {
  // ".0" is no text extension, so this name stays whole as a title, while one.txt would lose its
  // ending.
  WriteText(In("Apache-2.0"), "Apache License\nVersion 2.0, January 2004\n");
  WriteText(In("guide.md"), "Some words.\n\n# The guide, *first* part\n\nText.\n");
  // The title has 40 + 11 + 3 = 54 characters, and a book title holds at most 46. Keeping the word
  // of b's would need 51, so the cut falls before it and leaves the 40 a's.
  WriteText(In("long.txt"), "Title: " + std::string(40, 'a') + " bbbbbbbbbb cc\nText.\n");
  // In the second row the contents chapter comes first in the book, yet the title is taken from
  // two.txt, the first numbered chapter. The guide's title is its heading with the emphasis marks
  // gone, although other text stands before it.
  const struct {
    std::vector<std::string> chapters;
    const char* title;
    const char* note;
  } cases[] = {
      {{"one.txt", "two.txt"}, "Arrival", "the book is titled \"Arrival\" after its first chapter"},
      {{"--contents", "-C", "two.txt"}, "Departure", "titled \"Departure\" after its first"},
      {{"Apache-2.0"}, "Apache-2.0", "titled \"Apache-2.0\" after"},
      {{"guide.md"}, "The guide, first part", "titled \"The guide, first part\" after"},
      {{"long.txt"},
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       "after its first chapter, cut to fit"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--viewer", "viewer"};
    args.insert(args.end(), c.chapters.begin(), c.chapters.end());
    const Result run = Publish(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.note), std::string::npos) << run.out;
    // Each round has replaced the same file, so this opens the book of the current row.
    auto result = OpenHere();
    ASSERT_TRUE(std::holds_alternative<book::OpenedBook>(result));
    EXPECT_EQ(std::get<book::OpenedBook>(result).session.bookTitle(), c.title);
  }
  // The book on disk is still the one from long.txt. Only the book's title was cut; the chapter
  // keeps all 54 characters.
  EXPECT_EQ(std::get<book::OpenedBook>(OpenHere()).session.LoadChapter(1).chapterTitle,
            std::string(40, 'a') + " bbbbbbbbbb cc");
  // With a title given there is no note on standard output, but the warning about the chapter's
  // missing title remains on the error stream.
  const Result titled = Publish({"--viewer", "viewer", "--title", "T", "Apache-2.0"});
  EXPECT_EQ(titled.out.find("titled"), std::string::npos) << titled.out;
  EXPECT_NE(titled.err.find("the chapter is titled \"Apache-2.0\""), std::string::npos);
}

TEST_F(PublishTest, ReplacesAnExistingBook) {
  WriteText(In("pagoruna.EXE"), "old");
  ASSERT_EQ(PublishSample().status, 0);
  // The old file had three bytes. A size above the viewer's shows that a whole book took its
  // place.
  EXPECT_GT(std::filesystem::file_size(In("pagoruna.EXE")),
            std::filesystem::file_size(In("viewer")));
}

TEST_F(PublishTest, InspectListsAGoodBook) {
  ASSERT_EQ(PublishSample({"-o", "book.EXE"}).status, 0);
  const Result run = Publish({"--inspect", "book.EXE"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The spaces are part of the listing's column layout, so a change in its width breaks this
  // match.
  EXPECT_NE(run.out.find("bookTitle           \"A Journey\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("chapters: 3 records (1 special, 2 numbered)"), std::string::npos);
  EXPECT_NE(run.out.find("\"Departure\""), std::string::npos);
  EXPECT_NE(run.out.find("problems: none"), std::string::npos) << run.out;
}

TEST_F(PublishTest, InspectDescribesDamagedFilesWithoutFailing) {
  ASSERT_EQ(PublishSample({"-o", "book.EXE"}).status, 0);
  // Cutting the end damages the book but leaves its viewer whole, so it is described as a book
  // with problems and not as a file that is no book.
  std::filesystem::resize_file(In("book.EXE"), std::filesystem::file_size(In("book.EXE")) - 1000);
  WriteText(In("tiny"), "short");
  WriteText(In("garbage"), std::string(138 * 3, '\xFF'));  // every count -1, every base -1

  const Result damaged = Publish({"--inspect", "book.EXE"});
  EXPECT_EQ(damaged.status, 1) << damaged.err;
  EXPECT_NE(damaged.out.find("problems: "), std::string::npos);
  EXPECT_EQ(damaged.out.find("problems: none"), std::string::npos) << damaged.out;
  // Files that are no book say so and why, with no trailer numbers made of their bytes.
  WriteText(In("text.txt"), std::string(138 * 20, 'x'));
  // The viewer itself is for this processor; the system's programs for the build machine's.
  const std::string own(ArchTitle(*HostArch()));
  // Three kinds of file are told apart: bytes that are no program, programs without a viewer note,
  // and a viewer with no book behind it. The two /bin rows hold only where the system's programs
  // are built for x86_64.
  const struct {
    const char* name;
    std::string viewer;
    bool aViewer;
  } notBooks[] = {
      {"tiny", "none (the program part is unrecognised)", false},
      {"garbage", "none (the program part is unrecognised)", false},
      {"text.txt", "none (the program part is unrecognised)", false},
      {"/bin/sh", "none (the program part is for x86_64: it carries no viewer note)", false},
      {"/bin/ls", "none (the program part is for x86_64: it carries no viewer note)", false},
      {"viewer", own, true},
  };
  for (const auto& c : notBooks) {
    const Result run = Publish({"--inspect", c.name});
    EXPECT_EQ(run.status, 1) << c.name;
    // The line breaks at both ends make this match the whole line, so extra words after the
    // viewer's name would fail it.
    EXPECT_NE(run.out.find("\nviewer: " + c.viewer + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::string("\nnot a Lumeno book: ") +
                           (c.aViewer ? "it is a viewer with no book behind it"
                                      : "it starts with no viewer") +
                           ", and no trailer describes chapters in it\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("trailer:"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Publish({"--inspect", "missing"}).status, 1);
  // Nobody opens the other end of this pipe, so an ordinary open for reading would wait for a
  // writer and hang the test.
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0644), 0);
  EXPECT_EQ(Publish({"--inspect", "fifo"}).status, 1);  // refused, not waited on
  // A folder is refused with the same status as a missing file.
  EXPECT_EQ(Publish({"--inspect", "."}).status, 1);
}

TEST_F(PublishTest, InspectSaysHowManyBytesACutShortBookLacks) {
  ASSERT_EQ(PublishSample({"-o", "book.EXE"}).status, 0);
  std::filesystem::resize_file(In("book.EXE"), std::filesystem::file_size(In("book.EXE")) - 1000);
  const Result run = Publish({"--inspect", "book.EXE"});
  EXPECT_EQ(run.status, 1);
  // The number must equal the 1000 bytes removed above, although the publisher sees only the
  // shortened file.
  EXPECT_NE(run.out.find("the file is cut short: it lacks 1000 bytes of the"), std::string::npos)
      << run.out;
}

TEST_F(PublishTest, WarningsNameThePlaceAndStrictTurnsThemIntoErrors) {
  WriteText(In("bad.txt"), "Title: Bad\nfine\nan emoji \xF0\x9F\x98\x80\n");
  WriteText(In("untitled.txt"), "no title\n");
  const Result run = Publish({"--viewer", "viewer", "bad.txt", "untitled.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Warnings come first, in the order of the chapters, and then one summary line for each file.
  // The missing title concerns the whole file, so its warning names no line or column.
  EXPECT_EQ(run.err,
            "bad.txt:3:10: warning: character U+1F600 (\xF0\x9F\x98\x80) GRINNING FACE has no form "
            "in code page 437; shown as \"?\"\n"
            "untitled.txt: warning: no \"Title:\" line; the chapter is titled \"untitled\"\n"
            "bad.txt: 1 warning (1 character shown as \"?\")\n"
            "untitled.txt: 1 warning (1 other)\n");
  // The text before the first colon is left out of the comparison. The output has to contain a
  // colon, since substr throws when it starts from npos. The byte count must match the file on
  // disk.
  EXPECT_EQ(run.out.substr(run.out.find(':')),
            ": 2 chapters, 2 pages, " +
                std::to_string(std::filesystem::file_size(In("pagoruna.EXE"))) + " bytes\n");
  // The book of the first run has to go, or the check that the strict run wrote none would find
  // it.
  std::filesystem::remove(In("pagoruna.EXE"));
  const Result strict = Publish({"--viewer", "viewer", "--strict", "bad.txt"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("bad.txt:3:10: error: character U+1F600"), std::string::npos);
  EXPECT_NE(strict.err.find("--strict: 1 warning; no book written"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
}

TEST_F(PublishTest, StandardInputAndOneChapter) {
  std::istringstream in("Title: Piped\nFrom a pipe.\n");
  std::ostringstream out;
  std::ostringstream err;
  // This overload takes the input stream as an argument, so the chapter "-" reads from the string
  // and not from the test's real standard input.
  EXPECT_EQ(PublishMain({"--viewer", "viewer", "-"}, in, out, err, dir_.path()), 0) << err.str();
  // The counts are written in the singular for one, unlike the "2 chapters, 2 pages" of a longer
  // book.
  EXPECT_NE(out.str().find(": 1 chapter, 1 page, "), std::string::npos) << out.str();
  auto result = OpenHere();
  ASSERT_TRUE(std::holds_alternative<book::OpenedBook>(result));
  EXPECT_EQ(std::get<book::OpenedBook>(result).session.LoadChapter(1).chapterTitle, "Piped");

  // Without a title of its own it is titled like any untitled file: by the book's title,
  // or as what it is.
  for (const auto& [args, title] :
       {std::pair<std::vector<std::string>, std::string>{{"-"}, "Standard input"},
        {{"--title", "Notes", "-"}, "Notes"}}) {
    // Reading uses the stream up, so each round needs a new one.
    std::istringstream untitled("From a pipe.\n");
    std::vector<std::string> all{"--viewer", "viewer"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream ignored;
    std::ostringstream warnings;
    ASSERT_EQ(PublishMain(all, untitled, ignored, warnings, dir_.path()), 0) << warnings.str();
    // A title that was not in the text still brings a warning, and --title changes only the name
    // it reports.
    EXPECT_NE(warnings.str().find("the chapter is titled \"" + title + "\""), std::string::npos)
        << warnings.str();
    auto opened = OpenHere();
    EXPECT_EQ(std::get<book::OpenedBook>(opened).session.LoadChapter(1).chapterTitle, title);
  }
}

// UTF-16 little-endian after its byte-order mark.
std::string Utf16WithMark(std::u16string_view text) {
  return "\xFF\xFE" + Utf16Le(text);
}

TEST_F(PublishTest, OtherEncodingsAreReadAsNamed) {
  // Windows-1252: curly quotes, the euro sign, an accented letter, an en dash.
  const std::string cp1252 = "Title: Caf\xE9\n\x93Quoted\x94 costs \x80 5 \x96 na\xEFve.\n";
  WriteText(In("cp1252.txt"), cp1252);
  // The four files hold the same sentence in different encodings or spellings and must give the
  // same page. Curly quotes, the euro sign and the en dash turn into plain characters without a
  // warning, while the accented letters have bytes of their own in code page 437. The UTF-16 file
  // needs no option, since its byte-order mark names the encoding.
  const struct {
    std::vector<std::string> options;
    std::string file;
    std::string bytes;
  } cases[] = {
      {{"--encoding", "windows-1252"}, "cp1252.txt", cp1252},
      {{"--encoding=latin1"}, "latin1.txt", "Title: Caf\xE9\n\"Quoted\" costs EUR 5 - na\xEFve.\n"},
      {{},
       "utf16.txt",
       Utf16WithMark(u"Title: Caf\u00e9\n\u201cQuoted\u201d costs \u20ac 5 \u2013 na\u00efve.\n")},
      {{"--encoding", "cp437"},
       "cp437.txt",
       "Title: Caf\x82\n\"Quoted\" costs EUR 5 - na\x8Bve.\n"},
  };
  for (const auto& c : cases) {
    WriteText(In(c.file), c.bytes);
    std::vector<std::string> args{"--viewer", "viewer"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(c.file);
    const Result run = Publish(args);
    ASSERT_EQ(run.status, 0) << c.file << run.err;
    EXPECT_EQ(run.err, "") << c.file;
    auto result = OpenHere();
    auto& session = std::get<book::OpenedBook>(result).session;
    const book::ChapterLoad chapter = session.LoadChapter(1);
    EXPECT_EQ(chapter.chapterTitle, "Caf\x82") << c.file;
    // The sentence takes 29 columns, and 31 spaces fill the line to 60.
    EXPECT_EQ(std::string(session.ReadPage(static_cast<float>(chapter.pageBase + 1)).line(1)),
              "\"Quoted\" costs EUR 5 - na\x8Bve." + std::string(31, ' '))
        << c.file;
  }
  // Read as UTF-8, the bytes that are no UTF-8 are one warning, which names the way out.
  const Result guessed = Publish({"--viewer", "viewer", "cp1252.txt"});
  EXPECT_EQ(guessed.status, 0);
  EXPECT_EQ(guessed.err,
            "cp1252.txt:1:11: warning: bytes that are not valid UTF-8 shown as \"?\", the first "
            "0xE9; if the file is in another encoding, name it with --encoding (6 times, the first "
            "at 1:11, 2:1, 2:8, 2:16, 2:20)\n"
            "cp1252.txt: 6 warnings (6 invalid bytes)\n");
}

TEST_F(PublishTest, WarningsComeOncePerChangeOrAtEveryPlace) {
  WriteText(In("snow.txt"), "Title: Snow\n\u2603 and \u2603\n\u2603 \u041c\u0438\u0440\n");
  const Result grouped = Publish({"--viewer", "viewer", "snow.txt"});
  // The snowmen form one group and the Cyrillic letters another, even though the letters differ,
  // which "3 distinct" tells. The summary still counts each character: 3 + 3 = 6.
  EXPECT_EQ(grouped.err,
            "snow.txt:2:1: warning: character U+2603 (\u2603) SNOWMAN has no form in code page "
            "437; shown as \"?\" (3 times, at 2:1, 2:7, 3:1)\n"
            "snow.txt:3:3: warning: Cyrillic letters transliterated to Latin letters, the first "
            "U+041C (\u041c) CYRILLIC CAPITAL LETTER EM transliterated as \"M\" (3 times, 3 "
            "distinct)\n"
            "snow.txt: 6 warnings (3 characters transliterated, 3 characters shown as \"?\")\n");
  const Result verbose = Publish({"--viewer", "viewer", "--verbose", "snow.txt"});
  // One line now stands for each character, but the summary is the same as before. The three
  // letters share the place 3:3, where their word starts.
  EXPECT_EQ(verbose.err,
            "snow.txt:2:1: warning: character U+2603 (\u2603) SNOWMAN has no form in code page "
            "437; shown as \"?\"\n"
            "snow.txt:2:7: warning: character U+2603 (\u2603) SNOWMAN has no form in code page "
            "437; shown as \"?\"\n"
            "snow.txt:3:1: warning: character U+2603 (\u2603) SNOWMAN has no form in code page "
            "437; shown as \"?\"\n"
            "snow.txt:3:3: warning: U+041C (\u041c) CYRILLIC CAPITAL LETTER EM transliterated as "
            "\"M\"\n"
            "snow.txt:3:3: warning: U+0438 (\u0438) CYRILLIC SMALL LETTER I transliterated as "
            "\"i\"\n"
            "snow.txt:3:3: warning: U+0440 (\u0440) CYRILLIC SMALL LETTER ER transliterated as "
            "\"r\"\n"
            "snow.txt: 6 warnings (3 characters transliterated, 3 characters shown as \"?\")\n");
  // --strict counts every place.
  const Result strict = Publish({"--viewer", "viewer", "--strict", "snow.txt"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("--strict: 6 warnings; no book written"), std::string::npos);
}

TEST_F(PublishTest, StrictRefusesInvisibleCharactersEverywhere) {
  WriteText(In("hidden.txt"), "Title: T\nx\u200by\n");
  const Result text = Publish({"--viewer", "viewer", "--strict", "hidden.txt"});
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.err.find("hidden.txt:2:2: error: invisible characters dropped"), std::string::npos)
      << text.err;
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
  // This text has nothing to warn about, so the refusal below can come only from the title.
  WriteText(In("plain.txt"), "Title: T\nxy\n");
  // U+202E makes the text after it display from right to left until U+202C ends it. The message
  // names the option, as there is no file or line to point to.
  const Result title = Publish(
      {"--viewer", "viewer", "--strict", "--title", "pay\u202elive\u202c.exe", "plain.txt"});
  EXPECT_EQ(title.status, 1);
  EXPECT_NE(title.err.find("--title: error: invisible characters dropped"), std::string::npos)
      << title.err;
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
  // A folder's file whose name titles its chapter.
  std::filesystem::create_directory(In("folder"));
  // The text has no title, so the file's name becomes the chapter's title and is checked like one.
  WriteText(In("folder/pay\u202elive.txt"), "Text.\n");
  const Result named = Publish({"--viewer", "viewer", "--strict", "folder"});
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.err.find("pay\\u202elive.txt: error: invisible characters dropped"),
            std::string::npos)
      << named.err;
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
}

// Its viewer opens the records of its own file, whatever it is called.
TEST_F(PublishTest, ABookUnderAnotherNameIsWrittenWithoutAWord) {
  const Result run = PublishSample({"-o", "journey.EXE"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_F(PublishTest, RefusalsAndTheirExitStatus) {
  // Status 2 stands for a command line that is wrong in itself, and 1 for one that is well formed
  // but fails on a file, a viewer or the output's folder. Limits are tried one step past the edge:
  // 47 characters where 46 fit, seven special chapters where six do, heading level 7 where 6 is
  // the last.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } table[] = {
      {{}, 2, "no chapter files given"},
      {{"--bogus", "one.txt"}, 2, "unknown option --bogus"},
      {{"one.txt", "--title"}, 2, "--title needs a value"},
      {{"--title", std::string(47, 't'), "one.txt"},
       2,
       "--title has 47 characters; at most 46 fit"},
      {{"--id", "TOOLONG", "one.txt"}, 2, "--id has 7 characters"},
      {{"--special", "nofile", "one.txt"}, 2, "--special wants CODE=FILE"},
      {{"--special", "ABC=one.txt"}, 2, "one or two characters"},
      {{"--special=1=one.txt", "--special=2=one.txt", "--special=3=one.txt", "--special=4=one.txt",
        "--special=5=one.txt", "--special=6=one.txt", "--special=7=one.txt"},
       2,
       "at most six special chapters"},
      {{"--inspect", "x", "one.txt"}, 2, "--inspect takes no chapters"},
      {{"--special=-C=one.txt", "--contents", "-C", "two.txt"}, 2, "\"-C\" is given twice"},
      {{"--viewer", "viewer", "--special", "01=two.txt", "one.txt"},
       2,
       "special code \"01\" is the number of numbered chapter 01; the chapter list would show "
       "it twice"},
      {{"--encoding", "no-such-set", "one.txt"}, 2, "no encoding is named \"no-such-set\""},
      {{"--format", "html", "one.txt"}, 2, "--format wants text or markdown"},
      {{"--split=7", "one.txt"}, 2, "--split wants a heading level from 1 to 6"},
      {{"-", "-"}, 2, "standard input (\"-\") can be read only once"},
      {{"--extract", "book"}, 2, "--extract wants BOOK DIR"},
      {{"--force", "one.txt"}, 2, "--force goes with --extract only"},
      {{"--viewer", "one.txt", "one.txt"},
       1,
       "one.txt is not a Lumeno viewer: not an ELF or PE executable"},
      {{"--viewer", "/bin/sh", "one.txt"},
       1,
       "/bin/sh is not a Lumeno viewer: it carries no viewer note"},
      {{"--viewer", "viewer", "missing.txt"}, 1, "cannot read chapter missing.txt"},
      {{"--viewer", "no-viewer", "one.txt"}, 1, "cannot read the viewer no-viewer"},
      // The output's folder is checked before any chapter is read.
      {{"--viewer", "viewer", "-o", "no-dir/book.EXE", "missing.txt"},
       1,
       "cannot write no-dir/book.EXE: the folder no-dir does not exist; make it first"},
      {{"--viewer", "viewer", "-o", "one.txt/book.EXE", "one.txt"},
       1,
       "cannot write one.txt/book.EXE: one.txt is no folder"},
  };
  for (const auto& c : table) {
    const Result run = Publish(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    // A refusal begins with the program's name, unlike warnings, which begin with the place in a
    // file.
    EXPECT_TRUE(run.err.starts_with("lumeno-publish: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Checked once after the whole table: a single row that wrote a book under the usual name would
  // fail it.
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
}

TEST_F(PublishTest, HelpDescribesTheTextFormat) {
  // Help and version are results and not errors, so they go to standard output with status 0, and
  // neither needs a viewer or a chapter.
  const Result help = Publish({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Title: X"), std::string::npos);
  EXPECT_NE(help.out.find("--special CODE=FILE"), std::string::npos);
  const Result version = Publish({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("lumeno-publish "));
}

// The installed command: exit status and streams as a shell in the test's directory sees them.
TEST_F(PublishTest, CommandLineExitStatus) {
  const std::string tool = LUMENO_PUBLISH_PATH;
  // std::system returns a wait status, from which the exit status has to be taken. A command that
  // did not exit by itself, as when a signal ended it, gives -1, which no expected value equals.
  // The cd lets the commands use plain file names and puts the redirected files into the test's
  // directory.
  const auto status = [this](const std::string& command) {
    const int raw = std::system(("cd '" + dir_.path().string() + "' && " + command).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(status(tool + " --bogus 2>err"), 2);
  EXPECT_NE(std::filesystem::file_size(In("err")), 0u);
  // This writes the pagoruna.EXE that the next command inspects, so the two must stay in this
  // order.
  EXPECT_EQ(status(tool + " --viewer viewer one.txt >out"), 0);
  EXPECT_EQ(status(tool + " --inspect pagoruna.EXE >out"), 0);
  // The doubled backslashes leave \n for printf to turn into line breaks. A shell reports the
  // status of a pipeline's last command, which here is the publisher's.
  EXPECT_EQ(status("printf 'Title: T\\nx\\n' | " + tool + " --viewer viewer -o piped.EXE - >out"),
            0);
  EXPECT_EQ(status(tool + " --inspect piped.EXE >out"), 0);
  EXPECT_EQ(status(tool + " --inspect missing 2>err"), 1);
}

}  // namespace
}  // namespace lumeno::publish
