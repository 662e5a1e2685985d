/*
 * Checks where a terminal's entry is looked for and which of several entries is read. The
 * TerminfoFiles tests pass the directories as arguments and compare whole lists of paths, so both
 * order and duplicates count. The TerminfoSearch tests set environment variables and write real
 * files below a temporary directory, then call ReadTerminfo; each entry carries its own cup, which
 * tells them apart. Those tests add files and variables between lookups, so the order of their
 * steps matters.
 */
#include "terminal/terminfo_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_places.h"
#include "terminfo_builder.h"

namespace lumeno::tk {
namespace {

namespace fs = std::filesystem;

// Each directory gives two candidates, the letter layout before the hex one: for /t and xterm,
// /t/x/xterm and then /t/78/xterm.
std::vector<std::string> Both(const std::string& dir, const std::string& letter,
                              const std::string& hex, const std::string& name) {
  return {dir + "/" + letter + "/" + name, dir + "/" + hex + "/" + name};
}

std::vector<std::string> Joined(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(TerminfoFiles, TheUsersDirectoriesFirstThenTheSystems) {
  const auto system = [](const std::string& letter, const std::string& hex,
                         const std::string& name) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string_view dir : kSystemTerminfoDirs) {
      parts.push_back(Both(std::string(dir), letter, hex, name));
    }
    return Joined(parts);
  };
  // The subdirectory comes from the first byte of the name, case kept: E gives 45, not the 65 of
  // e. The byte E9 checks that a char above 127 is not sign-extended on its way to two hex digits.
  EXPECT_EQ(TerminfoFiles("xterm", {}), system("x", "78", "xterm"));
  EXPECT_EQ(TerminfoFiles("Eterm", {}), system("E", "45", "Eterm"));
  EXPECT_EQ(TerminfoFiles("9term", {}), system("9", "39", "9term"));
  EXPECT_EQ(TerminfoFiles("\xe9t", {}), system("\xe9", "e9", "\xe9t"));

  // The first directory is used as it stands, the second gets /.terminfo added, and the third is a
  // list split at colons.
  const auto all = TerminfoFiles("xterm", {"/t", "/h", "/a:/b"});
  EXPECT_EQ(all, Joined({Both("/t", "x", "78", "xterm"), Both("/h/.terminfo", "x", "78", "xterm"),
                         Both("/a", "x", "78", "xterm"), Both("/b", "x", "78", "xterm"),
                         system("x", "78", "xterm")}));
  // An empty directory in the list stands for the system's, which then come no more.
  EXPECT_EQ(TerminfoFiles("xterm", {"", "", "/a::/b"}),
            Joined({Both("/a", "x", "78", "xterm"), system("x", "78", "xterm"),
                    Both("/b", "x", "78", "xterm")}));
  EXPECT_EQ(TerminfoFiles("xterm", {"", "", ":/a"}),
            Joined({system("x", "78", "xterm"), Both("/a", "x", "78", "xterm")}));
  // A trailing empty item asks for the system's directories just where they would come anyway, so
  // both lists are the same.
  EXPECT_EQ(TerminfoFiles("xterm", {"", "", "/a:"}), TerminfoFiles("xterm", {"", "", "/a"}));
  // A directory given twice is tried once, where it first comes.
  EXPECT_EQ(TerminfoFiles("xterm", {"/a", "", "/a:/usr/share/terminfo"}),
            Joined({Both("/a", "x", "78", "xterm"), Both("/usr/share/terminfo", "x", "78", "xterm"),
                    Both("/etc/terminfo", "x", "78", "xterm"),
                    Both("/lib/terminfo", "x", "78", "xterm")}));
}

// A name becomes the last part of a path, so one that is empty, is a dot name or holds a slash
// gives no candidates at all.
TEST(TerminfoFiles, NamesThatWouldLeaveTheDirectoryAreLookedForNowhere) {
  for (const char* term : {"", ".", "..", "../../etc/passwd", "x/y", "/xterm"}) {
    EXPECT_TRUE(TerminfoFiles(term, {"/t", "/h", "/a"}).empty()) << term;
  }
}

// The environment of the search, set for one test and put back after it.
class TerminfoSearch : public ::testing::Test {
 protected:
  // Clears the three variables, so that the settings of whoever runs the tests cannot decide the
  // result, and points HOME into the temporary directory.
  TerminfoSearch() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // An unset variable is kept apart from one set to an empty string, so that each can be put
      // back as it was.
      saved_.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
      ::unsetenv(name);
    }
    ::setenv("HOME", (dir_.path() / "home").c_str(), 1);
  }
  // Relies on saved_ holding its values in the order of kNames.
  ~TerminfoSearch() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
  }

  // An entry of its own cup, so that the test sees which one was read.
  void Write(const fs::path& file, const std::string& cup, bool damaged = false) {
    testing::TerminfoBuilder b;
    // One more than cup's place is the smallest count that still includes cup.
    b.stringCount = terminfo::PlaceOf(terminfo::kStrings, "cup") + 1;
    b.strings = {{terminfo::PlaceOf(terminfo::kStrings, "cup"), cup}};
    std::string bytes = b.Build();
    // The byte dropped is the NUL that ends cup, since this entry has no extended part; the table
    // is then one byte shorter than its header says.
    if (damaged) bytes.resize(bytes.size() - 1);
    fs::create_directories(file.parent_path());
    testing::WriteText(file.string(), bytes);
  }
  fs::path Dir(const char* name) const { return dir_.path() / name; }
  // Gives nullopt where no profile could be read, which differs from a profile whose cup is empty.
  std::optional<std::string> CupOf(const std::string& term) const {
    const auto profile = ReadTerminfo(term);
    return profile ? std::optional<std::string>(profile->cup) : std::nullopt;
  }

  static constexpr const char* kNames[] = {"TERMINFO", "HOME", "TERMINFO_DIRS"};
  testing::WorkDir dir_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(TerminfoSearch, TheFirstEntryFoundIsRead) {
  // 7a is the code of z. Each later write goes to a directory that is searched earlier, while the
  // older files stay, so every lookup has to switch to the newest entry.
  Write(Dir("dirs") / "7a" / "zterm", "dirs");
  ::setenv("TERMINFO_DIRS", Dir("dirs").c_str(), 1);
  EXPECT_EQ(CupOf("zterm"), "dirs");  // the hex layout
  Write(Dir("home") / ".terminfo" / "z" / "zterm", "home");
  EXPECT_EQ(CupOf("zterm"), "home");
  Write(Dir("own") / "z" / "zterm", "own");
  ::setenv("TERMINFO", Dir("own").c_str(), 1);
  EXPECT_EQ(CupOf("zterm"), "own");
  // The system's directories are searched as well, so this name must not exist on the machine that
  // runs the test.
  EXPECT_EQ(CupOf("no-such-terminal-anywhere"), std::nullopt);
}

TEST_F(TerminfoSearch, ADamagedEntryIsNotPassedOver) {
  // The good entry is there to be found, so a search that went on past the damaged one would
  // return it and fail the test.
  Write(Dir("dirs") / "z" / "zterm", "good");
  Write(Dir("own") / "z" / "zterm", "damaged", true);
  ::setenv("TERMINFO_DIRS", Dir("dirs").c_str(), 1);
  ::setenv("TERMINFO", Dir("own").c_str(), 1);
  EXPECT_EQ(CupOf("zterm"), std::nullopt);
}

TEST_F(TerminfoSearch, WhatIsNoFileIsPassedOver) {
  Write(Dir("dirs") / "z" / "zterm", "good");
  ::setenv("TERMINFO_DIRS", Dir("dirs").c_str(), 1);
  // Together with the pipe below this fills both candidates under TERMINFO, the letter layout with
  // a directory and the hex layout with a pipe; neither may end the search.
  fs::create_directories(Dir("own") / "z" / "zterm");  // a directory
  fs::create_directories(Dir("own") / "7a");
  ASSERT_EQ(::mkfifo((Dir("own") / "7a" / "zterm").c_str(), 0600), 0);  // read, it would wait
  ::setenv("TERMINFO", Dir("own").c_str(), 1);
  EXPECT_EQ(CupOf("zterm"), "good");
}

}  // namespace
}  // namespace lumeno::tk
