// The reader's files: the state folder from the environment, small files read whole,
// files replaced whole, and new files that never go over another.
#include "platform/reader_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/work_dir.h"
#include "core/fault.h"
#include "platform/small_file.h"

namespace lumeno::platform {
namespace {

using lumeno::testing::InWorkDir;
using lumeno::testing::ReadText;
using lumeno::testing::WriteText;
namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ReaderStateFolder, FromTheEnvironment) {
  const struct {
    const char* state;
    const char* home;
    std::optional<std::string> folder;
  } cases[] = {
      {"/s", "/h", "/s/lumeno"},
      {nullptr, "/h", "/h/.local/state/lumeno"},
      {"relative/s", "/h", "/h/.local/state/lumeno"},  // only an absolute one counts
      {"", "/h", "/h/.local/state/lumeno"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const ScopedEnv state("XDG_STATE_HOME", c.state);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(ReaderStateFolder(), c.folder) << (c.state ? c.state : "-");
  }
}

class ReaderFilesTest : public InWorkDir {};

TEST_F(ReaderFilesTest, StateFilesAreReadWholeAndOnlyOrdinaryOnes) {
  WriteText(In("state"), "four");
  EXPECT_EQ(ReadWholeSmallFile(In("state"), 4), "four");
  EXPECT_EQ(ReadWholeSmallFile(In("state"), 3), std::nullopt);  // longer than the limit
  WriteText(In("empty"), "");
  EXPECT_EQ(ReadWholeSmallFile(In("empty"), 4), "");
  EXPECT_EQ(ReadWholeSmallFile(In("missing"), 4), std::nullopt);
  fs::create_symlink(In("state"), In("link"));
  EXPECT_EQ(ReadWholeSmallFile(In("link"), 4), std::nullopt);
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeSmallFile(In("fifo"), 4), std::nullopt);  // and not waited on
  EXPECT_EQ(ReadWholeSmallFile(dir_.path().string(), 4), std::nullopt);
}

TEST_F(ReaderFilesTest, ReplacingMakesTheFoldersAndNeverWritesThroughALink) {
  const std::string folder = In("a/b/lumeno");
  ReplaceFile(folder, "book.state", "first\n");
  EXPECT_EQ(ReadText(folder + "/book.state"), "first\n");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ReplaceFile(folder, "book.state", "second\n");
  EXPECT_EQ(ReadText(folder + "/book.state"), "second\n");

  // A link in the file's place is replaced by the file; what it led to stays as it was.
  WriteText(In("elsewhere"), "keep");
  fs::remove(folder + "/book.state");
  fs::create_symlink(In("elsewhere"), folder + "/book.state");
  ReplaceFile(folder, "book.state", "third\n");
  EXPECT_EQ(ReadText(In("elsewhere")), "keep");
  EXPECT_FALSE(fs::is_symlink(folder + "/book.state"));
  EXPECT_EQ(ReadText(folder + "/book.state"), "third\n");
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
}

TEST_F(ReaderFilesTest, AFailedReplaceRaisesItsFaultAndLeavesNoTemporaryFile) {
  const std::string folder = In("lumeno");
  fs::create_directories(folder + "/book.state");  // a folder where the file should go
  try {
    ReplaceFile(folder, "book.state", "text");
    FAIL() << "replaced a folder";
  } catch (const Fault& fault) {
    EXPECT_GT(fault.code(), 0);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
  WriteText(In("file"), "x");
  EXPECT_THROW(ReplaceFile(In("file") + "/sub", "book.state", "text"), Fault);  // not a folder
}

// A write that an ending cut short left its temporary file; the next write of the same
// book removes it, but not one that another viewer is writing now, nor what is no such file.
TEST_F(ReaderFilesTest, TheNextWriteRemovesTemporaryFilesThatEndedWritesLeft) {
  const std::string folder = In("lumeno");
  fs::create_directories(folder);
  const auto old = [](const std::string& path) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
  };
  for (const char* name : {".book.state-aaaaaa", ".book.state-locked", ".book.state-recent",
                           ".book.state-toolong1", ".other.state-aaaaaa"}) {
    WriteText(folder + "/" + name, "part");
    if (std::string_view(name) != ".book.state-recent") old(folder + "/" + name);
  }
  WriteText(In("target"), "kept");
  fs::create_symlink(In("target"), folder + "/.book.state-linked");
  old(folder + "/.book.state-linked");
  // Another viewer in the middle of its write holds its file locked.
  const int writer = ::open((folder + "/.book.state-locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  ReplaceFile(folder, "book.state", "mark\n");
  ::close(writer);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    left.push_back(entry.path().filename().string());
  }
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{".book.state-linked", ".book.state-locked",
                                            ".book.state-recent", ".book.state-toolong1",
                                            ".other.state-aaaaaa", "book.state"}));
  EXPECT_EQ(ReadText(In("target")), "kept");
}

TEST_F(ReaderFilesTest, NewFilesNeverGoOverAnother) {
  EXPECT_TRUE(CreateNewFile(In("LUMENO01.TXT"), "screen\n"));
  EXPECT_EQ(ReadText(In("LUMENO01.TXT")), "screen\n");
  EXPECT_FALSE(CreateNewFile(In("LUMENO01.TXT"), "other\n"));
  EXPECT_EQ(ReadText(In("LUMENO01.TXT")), "screen\n");
  // A link, even one that leads nowhere, takes its name.
  fs::create_symlink(In("nowhere"), In("LUMENO02.TXT"));
  EXPECT_FALSE(CreateNewFile(In("LUMENO02.TXT"), "other\n"));
  EXPECT_FALSE(fs::exists(In("nowhere")));
  EXPECT_THROW(CreateNewFile(In("missing/LUMENO01.TXT"), "x"), Fault);
}

}  // namespace
}  // namespace lumeno::platform
