#include "book/directory_search.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/fault.h"
#include "work_dir_fixture.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;
using testing::WriteText;

TEST(NameMatches, CaseAndWildcards) {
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

class FindBookFileTest : public InWorkDir {};

TEST_F(FindBookFileTest, TakesTheNameAsItIsOnDisk) {
  WriteText("PAGORUNA.exe", "x");
  EXPECT_EQ(FindBookFile("pagoruna.EXE"), "PAGORUNA.exe");
}

TEST_F(FindBookFileTest, NothingMatchingGivesNothing) {
  WriteText("other.EXE", "x");
  EXPECT_EQ(FindBookFile("pagoruna.EXE"), std::nullopt);
}

TEST_F(FindBookFileTest, OnlyOrdinaryVisibleFilesCount) {
  ::mkdir("a1.EXE", 0755);
  ASSERT_EQ(::mkfifo("a2.EXE", 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "a3.EXE");
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::symlink("missing", "a4.EXE");
  ::symlink("a1.EXE", "a5.EXE");
  WriteText(".a0.EXE", "hidden");
  WriteText("target", "x");
  ::symlink("target", "a6.EXE");
  WriteText("a7.EXE", "x");

  EXPECT_EQ(FindBookFile("*.EXE"), "a6.EXE");  // a link to an ordinary file counts
  ::unlink("a6.EXE");
  EXPECT_EQ(FindBookFile("*.EXE"), "a7.EXE");
  ::close(sock);
}

TEST_F(FindBookFileTest, HitsComeInNameOrder) {
  for (const char* name : {"c.EXE", "a.EXE", "b.EXE"}) WriteText(name, "x");
  EXPECT_EQ(FindBookFile("?.EXE"), "a.EXE");
}

TEST_F(FindBookFileTest, TheBareViewerIsPassedOver) {
  WriteText("LUMENO.EXE", "viewer");
  EXPECT_EQ(FindBookFile("*.EXE"), std::nullopt);
  WriteText("pagoruna.EXE", "book");
  EXPECT_EQ(FindBookFile("*.EXE"), "pagoruna.EXE");
}

TEST_F(FindBookFileTest, OnlyTheExactBareViewerNameIsPassedOver) {
  WriteText("lumeno.exe", "viewer");
  EXPECT_EQ(FindBookFile("*.EXE"), "lumeno.exe");
}

TEST_F(FindBookFileTest, MalformedPatternFaultsEvenInAnEmptyDirectory) {
  try {
    FindBookFile("../pagoruna.EXE");
    ADD_FAILURE();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kBadFileName);
  }
}

TEST_F(FindBookFileTest, MissingDirectoryIsPathNotFound) {
  try {
    FindBookFile("*", "no-such-directory");
    ADD_FAILURE();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kPathNotFound);
  }
}

}  // namespace
}  // namespace lumeno::book
