// The features a publisher turns on: written into the viewer's note of the book, listed by
// --inspect, kept through --extract and republishing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "common/work_dir.h"
#include "publish/commands/publish_main.h"
#include "publish/viewers/viewer_features.h"

namespace lumeno::publish {
namespace {

using testing::ReadText;
using testing::WriteText;

// Runs the publisher in-process against a fresh work directory and follows the enabled features
// through a book's life: publishing, inspecting, extracting to a project and publishing that
// again. SetUp puts a viewer and a one-chapter text in place, Book builds on them, and Listed
// reads the result back through --inspect. Where the text report is not enough, the tests compare
// whole files byte for byte or read the feature bits directly.
class FeaturesTest : public testing::InWorkDir {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer"));
    WriteText(In("one.txt"), "Title: One\nText.\n");
  }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };
  Run Publish(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    // The directory is passed along, so the bare file names in the arguments refer to the work
    // directory that In() also points into.
    const int status = PublishMain(args, out, err, dir_.path());
    return {status, out.str(), err.str()};
  }
  // Publishes one.txt as `book` with these options; the run must succeed.
  void Book(const std::string& book, std::vector<std::string> options) const {
    options.insert(options.end(), {"--viewer", "viewer", "-o", book, "one.txt"});
    const Run run = Publish(options);
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks of the
    // book still run.
    ASSERT_EQ(run.status, 0) << run.err;
  }
  std::string Listed(const std::string& book) const {
    const std::string out = Publish({"--inspect", book}).out;
    // The leading newline ties the match to the start of a line. The pattern is 11 characters
    // long, hence at + 11, and the search for the line's end starts at at + 1 to step over that
    // newline.
    const std::size_t at = out.find("\nfeatures: ");
    return at == std::string::npos ? "(no line)"
                                   : out.substr(at + 11, out.find('\n', at + 1) - at - 11);
  }
};

TEST_F(FeaturesTest, EnableListsAreWrittenAndInspected) {
  const struct {
    std::vector<std::string> options;
    const char* listed;
  } cases[] = {
      {{}, "none"},
      {{"--enable", "find"}, "find"},
      {{"--enable=count, marks"}, "marks, count"},  // listed in their own order
      {{"--enable", "screen-save,color-save,find"}, "find, screen-save, color-save"},
      {{"--enable", "all"}, "find, marks, count, screen-save, color-save"},
      {{"--enable", "none"}, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    Book("book.EXE", c.options);
    EXPECT_EQ(Listed("book.EXE"), c.listed);
    // Reads the note without going through --inspect, so a listing that merely echoed the right
    // words would not pass: the bits are nonzero exactly when something other than "none" is
    // listed.
    EXPECT_EQ(FileFeatures(In("book.EXE")).value().bits() != 0, std::string(c.listed) != "none");
  }
  // Only the note's four bytes differ from the viewer: the records are the same.
  Book("plain.EXE", {});
  Book("all.EXE", {"--enable", "all"});
  const std::string plain = ReadText(In("plain.EXE"));
  const std::string all = ReadText(In("all.EXE"));
  // Has to stop the test on a mismatch, since the loop below indexes both files by the length of
  // the first.
  ASSERT_EQ(plain.size(), all.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) differ += plain[i] != all[i] ? 1u : 0u;
  EXPECT_EQ(differ, 1u);  // the bits 31 fit the first byte
  // A book starts with the viewer's bytes unchanged when no feature is on, so the viewer's own
  // note already reads as none.
  EXPECT_EQ(plain.substr(0, ReadText(In("viewer")).size()), ReadText(In("viewer")));
  EXPECT_EQ(Listed("viewer"), "none");
  WriteText(In("text"), "no viewer");
  EXPECT_EQ(Listed("text"), "none (no features note)");
}

TEST_F(FeaturesTest, UnknownNamesAreBadUsage) {
  // Besides an unknown name, a trailing or doubled comma is refused for its empty entry, and
  // "Find" because names are matched with their case.
  for (const char* list : {"search", "find,", "", "find,,marks", "Find"}) {
    const Run run = Publish({"--viewer", "viewer", "--enable", list, "one.txt"});
    EXPECT_EQ(run.status, 2) << list;
    EXPECT_NE(run.err.find("--enable knows find, marks, count, screen-save, color-save, all and "
                           "none, not \""),
              std::string::npos)
        << run.err;
  }
  // The feature name is valid here; the option itself is refused together with --inspect or
  // --extract.
  EXPECT_EQ(Publish({"--inspect", "viewer", "--enable", "find"}).status, 2);
  EXPECT_EQ(Publish({"--extract", "viewer", "dir", "--enable", "find"}).status, 2);
  // None of the runs above names an output with -o, and none may leave a book behind.
  EXPECT_FALSE(std::filesystem::exists(In("pagoruna.EXE")));
}

TEST_F(FeaturesTest, ExtractKeepsThemAndRepublishingGivesTheSameBook) {
  Book("book.EXE", {"--enable", "marks,find", "--title", "Kept"});
  ASSERT_EQ(Publish({"--extract", "book.EXE", "project"}).status, 0);
  const std::string manifest = ReadText(In("project/book.lumeno"));
  EXPECT_NE(manifest.find("\nenable: find, marks\n"), std::string::npos) << manifest;

  // Neither --title nor --enable is given, so both must come from the manifest for the files to
  // match.
  ASSERT_EQ(Publish({"--viewer", "viewer", "-o", "again.EXE", "project"}).status, 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binaries.
  EXPECT_TRUE(ReadText(In("again.EXE")) == ReadText(In("book.EXE")));
  // The command line wins over the manifest.
  ASSERT_EQ(Publish({"--viewer", "viewer", "--enable", "none", "-o", "none.EXE", "project"}).status,
            0);
  EXPECT_EQ(Listed("none.EXE"), "none");

  // A book without features gives no line, as before there were any.
  Book("plain.EXE", {});
  ASSERT_EQ(Publish({"--extract", "plain.EXE", "plain"}).status, 0);
  EXPECT_EQ(ReadText(In("plain/book.lumeno")).find("enable"), std::string::npos);

  WriteText(In("project/book.lumeno"),
            "Lumeno book project\nenable: find, print\nchapter: 01.txt\n");
  const Run bad = Publish({"--viewer", "viewer", "project"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("book.lumeno:2: no feature is called \"print\""), std::string::npos)
      << bad.err;
}

TEST_F(FeaturesTest, ABookStandingInForItsViewerGivesNoFeaturesOfItsOwn) {
  Book("book.EXE", {"--enable", "all"});
  // Built from the plain viewer, this is the yardstick: equality below shows that neither the
  // feature bits nor the chapters of book.EXE leak into a book made from it.
  Book("again.EXE", {});
  const Run run = Publish({"--viewer", "book.EXE", "-o", "from-book.EXE", "one.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Listed("from-book.EXE"), "none");
  EXPECT_TRUE(ReadText(In("from-book.EXE")) == ReadText(In("again.EXE")));
}

}  // namespace
}  // namespace lumeno::publish
