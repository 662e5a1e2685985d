/*
 * These tests pin down how a name pattern is compared with a file name and how a directory is
 * searched for the first file that fits. The matching tests call NameMatches alone, without
 * touching the disk. The search tests fill a work directory with files, links and other nodes,
 * then check which name FindBookFile returns. An absent match is an empty optional, while a
 * malformed pattern or a missing directory raises a Fault whose code is compared.
 */
#include "book/directory_search.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/work_dir.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;
using testing::WriteText;

TEST(NameMatches, CaseAndWildcards) {
  // A star may take nothing, so "*.EXE" accepts ".exe", and the whole name must be used up: "a*b"
  // fails on "acbd" because of the final d. The bytes 0xC4 and 0xE4 differ by 0x20, just like an
  // ASCII letter pair, so folding case by that bit alone would wrongly join them.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } table[] = {
      {"pagoruna.EXE", "pagoruna.EXE", true},
      {"pagoruna.EXE", "PAGORUNA.exe", true},
      {"pagoruna.EXE", "pagoruna.EXE.bak", false},
      {"pagoruna.EXE", "pagorun.EXE", false},
      {"*.EXE", "book.exe", true},
      {"*.EXE", ".exe", true},
      {"*.EXE", "book.ex", false},
      {"p?g*.e?e", "PAGORUNA.EXE", true},
      {"?", "", false},
      {"a*b", "ab", true},
      {"a*b", "acbd", false},
      {"*a*a*a", "aaaa", true},
      {"*", "anything", true},
      {"\xC4*", "\xC4x", true},  // bytes past ASCII match only themselves
      {"\xC4*", "\xE4x", false},
  };
  for (const auto& c : table) {
    EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(NameMatches, MalformedPatternIsBadFileName) {
  // The explicit length 9 keeps the zero byte inside the third pattern; without it the string
  // would end after "book" and be well formed.
  for (const std::string& pattern :
       {std::string(), std::string("dir/book.EXE"), std::string("book\0.EXE", 9)}) {
    try {
      NameMatches(pattern, "book.EXE");
      ADD_FAILURE() << pattern;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.code(), fault_code::kBadFileName);
    }
  }
}

class FindBookFileTest : public InWorkDir {
 protected:
  std::string Dir() const { return dir_.path().string(); }
};

TEST_F(FindBookFileTest, TakesTheNameAsItIsOnDisk) {
  WriteText(In("PAGORUNA.exe"), "x");
  EXPECT_EQ(FindBookFile("pagoruna.EXE", Dir()), "PAGORUNA.exe");
}

TEST_F(FindBookFileTest, NothingMatchingGivesNothing) {
  WriteText(In("other.EXE"), "x");
  EXPECT_EQ(FindBookFile("pagoruna.EXE", Dir()), std::nullopt);
}

// The names are numbered so that each node that must be refused sorts before the accepted ones.
// Wrongly accepting one would therefore return its name instead of a6.EXE.
TEST_F(FindBookFileTest, OnlyOrdinaryVisibleFilesCount) {
  ::mkdir(In("a1.EXE").c_str(), 0755);
  ASSERT_EQ(::mkfifo(In("a2.EXE").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, In("a3.EXE").c_str());
  // Binding is what creates the socket node a3.EXE on disk.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::symlink("missing", In("a4.EXE").c_str());
  ::symlink("a1.EXE", In("a5.EXE").c_str());
  WriteText(In(".a0.EXE"), "hidden");
  WriteText(In("target"), "x");
  ::symlink("target", In("a6.EXE").c_str());
  WriteText(In("a7.EXE"), "x");

  EXPECT_EQ(FindBookFile("*.EXE", Dir()), "a6.EXE");  // a link to an ordinary file counts
  ::unlink(In("a6.EXE").c_str());
  EXPECT_EQ(FindBookFile("*.EXE", Dir()), "a7.EXE");
  ::close(sock);
}

TEST_F(FindBookFileTest, HitsComeInNameOrder) {
  // Written out of order, so returning the first file created would give c.EXE and fail.
  for (const char* name : {"c.EXE", "a.EXE", "b.EXE"}) WriteText(In(name), "x");
  EXPECT_EQ(FindBookFile("?.EXE", Dir()), "a.EXE");
}

TEST_F(FindBookFileTest, TheBareViewerIsPassedOver) {
  WriteText(In("LUMENO.EXE"), "viewer");
  EXPECT_EQ(FindBookFile("*.EXE", Dir()), std::nullopt);
  WriteText(In("pagoruna.EXE"), "book");
  EXPECT_EQ(FindBookFile("*.EXE", Dir()), "pagoruna.EXE");
}

TEST_F(FindBookFileTest, OnlyTheExactBareViewerNameIsPassedOver) {
  // The pattern ignores case, but the exclusion does not: only the upper-case spelling is skipped.
  WriteText(In("lumeno.exe"), "viewer");
  EXPECT_EQ(FindBookFile("*.EXE", Dir()), "lumeno.exe");
}

TEST_F(FindBookFileTest, MalformedPatternFaultsEvenInAnEmptyDirectory) {
  try {
    // With no entry to compare, the fault has to come from checking the pattern itself.
    FindBookFile("../pagoruna.EXE", Dir());
    ADD_FAILURE();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kBadFileName);
  }
}

TEST_F(FindBookFileTest, MissingDirectoryIsPathNotFound) {
  try {
    FindBookFile("*", In("no-such-directory"));
    ADD_FAILURE();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kPathNotFound);
  }
}

}  // namespace
}  // namespace lumeno::book
