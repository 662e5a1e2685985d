// What the publisher reads: a project's files only from its own folder, only ordinary files
// of a bounded size, and messages that quote them with their control characters escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <streambuf>

#include "publisher_run.h"

namespace lumeno::publish {
namespace {

using testing::WriteText;

class PublisherInputs : public testing::PublisherRun {
 protected:
  void SetUp() override {
    // The base copies the viewer binary to "viewer", which nearly every run names; without it the
    // runs would fail for the wrong reason.
    PublisherRun::SetUp();
    std::filesystem::create_directory(In("p"));
    WriteText(In("p/01.txt"), "Title: One\nThe text.\n");
    WriteText(In("secret.txt"), "Title: Secret\nSECRET-WORDS\n");
  }

  void Manifest(const std::string& lines) const {
    WriteText(In("p/book.lumeno"), "Lumeno book project\n" + lines);
  }

  // Refused with `message`, nothing written, nothing raw on the terminal.
  void ExpectRefused(const Result& run, const std::string& message) const {
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_NE(run.err.find("lumeno-publish: " + message), std::string::npos) << run.err;
    // A refused input is told apart from a mistaken command line: the hint to the help text must
    // not appear.
    EXPECT_EQ(run.err.find("try --help"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE"))) << message;
  }
};

TEST_F(PublisherInputs, AManifestNamesOnlyFilesOfItsFolder) {
  std::filesystem::create_directory(In("p/sub"));
  // The file exists, so its refusal comes from the rule on names and not from a missing file. The
  // same file is read when a link inside p leads to it, as AChapterLinkIsReadOnlyInsideItsFolder
  // checks.
  WriteText(In("p/sub/a.txt"), "Title: A\na\n");
  const std::string outside = In("secret.txt");
  const struct {
    std::string line;
    std::string shown;
  } table[] = {
      {"chapter: ../secret.txt", "../secret.txt"},
      {"chapter: " + outside, outside},
      {"chapter: sub/a.txt", "sub/a.txt"},
      {"chapter: ..", ".."},
      {"chapter: .", "."},
      {"special: \"-C\" ../secret.txt", "../secret.txt"},
  };
  for (const auto& c : table) {
    Manifest("chapter: 01.txt\n" + c.line + "\n");
    ExpectRefused(Publish({"--viewer", "viewer", "p"}),
                  "p/book.lumeno:3: \"" + c.shown + "\" is not a file of the project's folder");
  }
}

TEST_F(PublisherInputs, LinksFifosAndDevicesInAProjectAreRefused) {
  // A relative target counts from the link's own folder: from p, "../secret.txt" is the secret
  // beside it.
  std::filesystem::create_symlink("../secret.txt", In("p/link.txt"));
  std::filesystem::create_symlink("/dev/zero", In("p/zero.txt"));
  // Opening a fifo for reading normally blocks until a writer comes, so a publisher that opened
  // first and checked later would hang here instead of failing.
  ASSERT_EQ(::mkfifo(In("p/fifo.txt").c_str(), 0644), 0);
  std::filesystem::create_directory(In("p/dir.txt"));
  const struct {
    const char* file;
    const char* message;
  } table[] = {
      {"link.txt",
       "chapter p/link.txt is a symbolic link to ../secret.txt that leads out of its folder; a "
       "link is read only where it leads to a file in its own folder"},
      {"zero.txt", "chapter p/zero.txt is a symbolic link to /dev/zero that leads out of"},
      {"fifo.txt", "chapter p/fifo.txt is not an ordinary file"},
      {"dir.txt", "chapter p/dir.txt is not an ordinary file"},
  };
  for (const auto& c : table) {
    Manifest(std::string("chapter: 01.txt\nchapter: ") + c.file + "\n");
    ExpectRefused(Publish({"--viewer", "viewer", "p"}), c.message);
  }

  // The content is a valid manifest, so only the way to it, through a link out of p, can be the
  // ground for refusal.
  WriteText(In("elsewhere.lumeno"), "Lumeno book project\nchapter: 01.txt\n");
  // The loop's last manifest has to go first: create_symlink throws where the name is taken, and
  // mkfifo below fails likewise.
  std::filesystem::remove(In("p/book.lumeno"));
  std::filesystem::create_symlink("../elsewhere.lumeno", In("p/book.lumeno"));
  ExpectRefused(Publish({"--viewer", "viewer", "p"}),
                "the manifest p/book.lumeno is a symbolic link to ../elsewhere.lumeno that leads "
                "out of its folder");
  std::filesystem::remove(In("p/book.lumeno"));
  ASSERT_EQ(::mkfifo(In("p/book.lumeno").c_str(), 0644), 0);
  ExpectRefused(Publish({"--viewer", "viewer", "p"}),
                "the manifest p/book.lumeno is not an ordinary file");
}

// Named on the command line, a file is the user's own choice: a link to one is followed, but
// what is no ordinary file is refused rather than waited on.
TEST_F(PublisherInputs, FilesOnTheCommandLineAreOrdinaryFiles) {
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(In("empty"));
  // A folder given beside a file, as in the third row, is judged as a chapter, whereas p given
  // alone is a project.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } table[] = {
      {{"--viewer", "viewer", "fifo"}, "chapter fifo is not an ordinary file"},
      {{"--viewer", "viewer", "/dev/zero"}, "chapter /dev/zero is not an ordinary file"},
      {{"--viewer", "viewer", "p/01.txt", "empty"}, "chapter empty is not an ordinary file"},
      {{"--viewer", "fifo", "p/01.txt"}, "the viewer fifo is not an ordinary file"},
      {{"--viewer", "/dev/zero", "p/01.txt"}, "the viewer /dev/zero is not an ordinary file"},
  };
  for (const auto& c : table) ExpectRefused(Publish(c.args), c.message);

  // The target lies below the link's own folder, so the link is followed; one that led out of it
  // would be refused on the command line too.
  std::filesystem::create_symlink("p/01.txt", In("mine.txt"));
  const Result run = Publish({"--viewer", "viewer", "mine.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
}

// A chapter that is a symbolic link is read by one rule wherever it is named (on the command
// line, in a manifest, in a folder without one): as far as the link stays in its folder; a
// link out of it is refused, never left out without a word.
TEST_F(PublisherInputs, AChapterLinkIsReadOnlyInsideItsFolder) {
  std::filesystem::create_directory(In("p/sub"));
  WriteText(In("p/sub/a.txt"), "Title: Below\nBELOW-WORDS\n");
  std::filesystem::create_directory_symlink("..", In("p/up"));
  std::filesystem::create_directory_symlink("sub", In("p/down"));
  std::filesystem::create_symlink("down/a.txt", In("p/chain"));
  // What counts is the path taken, not only where it ends. "up/p/01.txt" goes through up to the
  // parent folder and back into p, and "../p/01.txt" does the same; both reach a chapter of p and
  // are still refused. "sub/../01.txt" ends at the same file without leaving p, and is read.
  const struct {
    const char* target;
    const char* refusal;  // none: read, the target's words in the book
    const char* words;
  } links[] = {
      {"01.txt", nullptr, "The text."},
      {"sub/a.txt", nullptr, "BELOW-WORDS"},
      {"sub/../01.txt", nullptr, "The text."},
      {"down/a.txt", nullptr, "BELOW-WORDS"},  // through a link to a folder inside
      {"up/p/01.txt", "that leads out of its folder", nullptr},
      {"up/secret.txt", "that leads out of its folder", nullptr},
      {"chain", nullptr, "BELOW-WORDS"},  // a link to a link
      {"../secret.txt", "that leads out of its folder", nullptr},
      {"../p/01.txt", "that leads out of its folder", nullptr},
      {"/dev/zero", "that leads out of its folder", nullptr},
      {"02.txt", "that cannot be followed", nullptr},  // itself
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.target);
    // Removes the link itself, not the file it leads to, so the targets survive for the next rows.
    std::filesystem::remove(In("p/02.txt"));
    // The last way of the previous row left a manifest; if it stayed, the second way would no
    // longer test a folder without one.
    std::filesystem::remove(In("p/book.lumeno"));
    // The target is not looked up when a link is made, so the row "02.txt" can create a link to
    // its own name, which then loops for ever when followed.
    std::filesystem::create_symlink(link.target, In("p/02.txt"));
    const std::vector<std::vector<std::string>> ways = {
        {"--viewer", "viewer", "--title", "T", "p/01.txt", "p/02.txt"},
        {"--viewer", "viewer", "p"},  // without a manifest
        {"--viewer", "viewer", "p"},  // with one
    };
    // The order matters: the second and third ways have the same arguments and differ only by the
    // manifest written just before the third.
    for (std::size_t way = 0; way < ways.size(); ++way) {
      if (way == 2) Manifest("chapter: 01.txt\nchapter: 02.txt\n");
      const Result run = Publish(ways[way]);
      if (link.refusal != nullptr) {
        ExpectRefused(run, std::string("chapter p/02.txt is a symbolic link to ") + link.target +
                               " " + link.refusal);
        continue;
      }
      ASSERT_EQ(run.status, 0) << run.err;
      // Shows that the link was taken as a chapter and not skipped. For the bare folder it also
      // shows that sub, up, down and chain were not counted.
      EXPECT_NE(run.out.find("2 chapters"), std::string::npos) << run.out;
      const std::string book = testing::ReadText(In("pagoruna.EXE"));
      EXPECT_NE(book.find(link.words), std::string::npos);
      EXPECT_EQ(book.find("SECRET-WORDS"), std::string::npos);
      // A book left here would make ExpectRefused fail in the next row that expects a refusal.
      std::filesystem::remove(In("pagoruna.EXE"));
    }
  }
}

// A folder's entry of a chapter's name that is no file is left out, and said so.
TEST_F(PublisherInputs, AFolderSaysWhatItLeavesOut) {
  ASSERT_EQ(::mkfifo(In("p/02.txt").c_str(), 0644), 0);
  std::filesystem::create_directory(In("p/03.md"));
  const Result run = Publish({"--viewer", "viewer", "p"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1 chapter,"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("p/02.txt: warning: not an ordinary file; left out of the book"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("p/03.md: warning: not an ordinary file; left out of the book"),
            std::string::npos)
      << run.err;
  // With --strict the same warnings fail the run. The first run's book is still there, so only the
  // status is checked; ExpectRefused would trip over the file.
  EXPECT_EQ(Publish({"--viewer", "viewer", "--strict", "p"}).status, 1);
}

// Endless bytes, of which it counts how many were read.
class EndlessInput : public std::streambuf {
 public:
  std::size_t given() const { return given_; }

 protected:
  // Counts a whole chunk when it is handed out, so given() is in steps of 4096 and may exceed what
  // was consumed. The 0 returned is the chunk's first character, not the end-of-file value, so the
  // stream never ends.
  int_type underflow() override {
    given_ += chunk_.size();
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    return 0;
  }

 private:
  std::string chunk_ = std::string(4096, '\0');
  std::size_t given_ = 0;
};

TEST_F(PublisherInputs, InputsLargerThanTheirLimitAreRefusedWithTheirSize) {
  constexpr std::uintmax_t kMegabyte = 1 << 20;
  WriteText(In("big.txt"), "Title: Big\n");
  // Growing the file fills it with zeros up to one byte over the limit: 64 * 1048576 + 1 =
  // 67108865, the size the message must quote.
  std::filesystem::resize_file(In("big.txt"), 64 * kMegabyte + 1);
  ExpectRefused(Publish({"--viewer", "viewer", "big.txt"}),
                "chapter big.txt is 67108865 bytes; a chapter holds at most 64 MB");

  Manifest("chapter: 01.txt\n");
  std::filesystem::resize_file(In("p/book.lumeno"), kMegabyte + 1);
  ExpectRefused(Publish({"--viewer", "viewer", "p"}),
                "the manifest p/book.lumeno is 1048577 bytes; a manifest holds at most 1 MB");

  // An oversized viewer is refused for its format, with the size as an explanation, because a
  // large book may serve as a viewer, as the next test shows.
  WriteText(In("big.bin"), "");
  std::filesystem::resize_file(In("big.bin"), 64 * kMegabyte + 1);
  ExpectRefused(
      Publish({"--viewer", "big.bin", "p/01.txt"}),
      "big.bin is not a Lumeno viewer: not an ELF or PE executable (it is 67108865 bytes, "
      "and a viewer holds at most 64 MB)");

  EndlessInput endless;
  std::istream in(&endless);
  ExpectRefused(Publish({"--viewer", "viewer", "-"}, in),
                "(standard input) holds more than 67108864 bytes; a chapter holds at most 64 MB");
  // The limit is 16384 chunks of 4096 bytes, and one more is enough to know it is passed. The
  // bound leaves almost 1 MB for buffering, but fails if reading goes on well after the limit.
  EXPECT_LT(endless.given(), 65 * kMegabyte);
}

// Only the start of a large book standing in for the viewer is read: its viewer part.
TEST_F(PublisherInputs, ALargeBookStandsInForItsViewer) {
  ASSERT_EQ(Publish({"--viewer", "viewer", "-o", "large.EXE", "p/01.txt"}).status, 0);
  // Zeros are added at the end up to 70 MB, above the 64 MB limit for a viewer, while the viewer
  // part at the start stays as it was.
  std::filesystem::resize_file(In("large.EXE"), 70 << 20);
  const Result run = Publish({"--viewer", "large.EXE", "p/01.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string viewer = testing::ReadText(In("viewer"));
  // The new book must begin with the very bytes of the original viewer, with nothing of the large
  // book's own in between.
  EXPECT_EQ(testing::ReadText(In("pagoruna.EXE")).substr(0, viewer.size()), viewer);
}

TEST_F(PublisherInputs, MessagesShowControlCharactersEscaped) {
  WriteText(In("c\x1b[2J.txt"), "no title\n");
  // Rows with an empty manifest do not name p, so the header-only manifest written for them plays
  // no part.
  const struct {
    std::string manifest;
    std::vector<std::string> args;
    std::string message;
  } table[] = {
      {"\x1b]0;pwned\x07: x\n", {"p"}, "p/book.lumeno:2: unknown key \"\\x1b]0;pwned\\x07\""},
      {"chapter: a\x1b[2J.txt\n",
       {"p"},
       "cannot read chapter p/a\\x1b[2J.txt: No such file or directory"},
      {"", {"b\x1b[2J\x9b.txt"}, "cannot read chapter b\\x1b[2J\\x9b.txt"},
      {"", {"--special", "\x1b[2J"}, "--special wants CODE=FILE, not \"\\x1b[2J\""},
  };
  for (const auto& c : table) {
    Manifest(c.manifest);
    std::vector<std::string> args{"--viewer", "viewer"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result run = Publish(args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Byte 0x9B is the one-byte form of ESC [ on terminals that take 8-bit controls, so looking
    // for ESC alone would miss it.
    EXPECT_EQ(run.err.find_first_of("\x1b\x07\x9b"), std::string::npos) << run.err;
  }

  // The name also becomes the chapter's title, so the escape has to hold in both places of the
  // warning.
  const Result untitled = Publish({"--viewer", "viewer", "c\x1b[2J.txt"});
  EXPECT_EQ(untitled.status, 0) << untitled.err;
  EXPECT_NE(untitled.err.find("c\\x1b[2J.txt: warning: no \"Title:\" line; the chapter is titled "
                              "\"c\\x1b[2J\""),
            std::string::npos)
      << untitled.err;
  EXPECT_EQ((untitled.err + untitled.out).find('\x1b'), std::string::npos);
}

// The manifest's texts are the manifest's: their faults are named after its line, not after
// the options that would have given them.
TEST_F(PublisherInputs, ManifestTextsAreReportedAtTheirLine) {
  // Lengths sit one above the limit where the text is generated: 47 for 46, 55 for 54. For a code
  // given twice, the second line is the one named.
  const struct {
    std::string lines;
    std::string message;
  } table[] = {
      {"title: " + std::string(47, 't') + "\n",
       "p/book.lumeno:2: the title has 47 characters; at most 46 fit"},
      {"title: T\nid: TOOLONG\n", "p/book.lumeno:3: the id has 7 characters; at most 4 fit"},
      {"copyright: " + std::string(55, 'c') + "\n",
       "p/book.lumeno:2: the copyright line has 55 characters; at most 54 fit"},
      {"special: \"ABC\" 01.txt\n",
       "p/book.lumeno:2: special code \"ABC\" must be one or two characters without spaces"},
      {"special: \"-C\" 01.txt\nspecial: \"-C\" 01.txt\n",
       "p/book.lumeno:3: special code \"-C\" is given twice"},
  };
  for (const auto& c : table) {
    // The chapter goes after the tested lines so that it does not shift their numbers.
    Manifest(c.lines + "chapter: 01.txt\n");
    ExpectRefused(Publish({"--viewer", "viewer", "p"}), c.message);
  }

  // The four bytes are one character, at column 14: "title: " takes 7 columns and "Smile " 6.
  Manifest("title: Smile \xF0\x9F\x98\x80\nchapter: 01.txt\n");
  const Result run = Publish({"--viewer", "viewer", "p"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Compared whole, so a further or repeated warning would fail the test too.
  EXPECT_EQ(run.err,
            "p/book.lumeno:2:14: warning: character U+1F600 (\xF0\x9F\x98\x80) GRINNING FACE has "
            "no form in code page 437; shown as \"?\"\n"
            "p/book.lumeno: 1 warning (1 character shown as \"?\")\n");
}

}  // namespace
}  // namespace lumeno::publish
