/*
 * Checks where a terminal's entry is looked for and which file wins. The first tests only collect
 * the file names that the search offers, without touching the disk. The fixture then writes real
 * entries into a temporary directory and reads them back through ReadTerminfo, giving each entry
 * its own cup string, so that the string in the profile tells which file was read. A damaged entry
 * ends the search, while a directory or a pipe of the right name does not.
 */
#include "terminal/terminfo_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_places.h"
#include "terminfo_builder.h"

namespace lumeno::terminal {
namespace {

namespace fs = std::filesystem;

// Every file the search would try, in order.
std::vector<std::string> TerminfoFiles(std::string_view term, const TerminfoPlaces& places) {
  // The callback answers false for every file, which keeps the search going to its end; the list
  // is therefore the full order and not just the first hit.
  std::vector<std::string> files;
  ForEachTerminfoFile(term, places, [&files](const std::string& file) {
    files.push_back(file);
    return false;
  });
  return files;
}

// Each directory has two layouts, tried in this order: a subdirectory named by the first
// character, then one named by that character's byte in hex. For xterm under /t that is
// /t/x/xterm, then /t/78/xterm.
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
  // The expected tail is built from kSystemTerminfoDirs itself, so these checks follow that list
  // when its directories or their order change. The last check of this test spells the directories
  // out and does not.
  const auto system = [](const std::string& letter, const std::string& hex,
                         const std::string& name) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string_view dir : kSystemTerminfoDirs) {
      parts.push_back(Both(std::string(dir), letter, hex, name));
    }
    return Joined(parts);
  };
  EXPECT_EQ(TerminfoFiles("xterm", {}), system("x", "78", "xterm"));
  EXPECT_EQ(TerminfoFiles("Eterm", {}), system("E", "45", "Eterm"));
  EXPECT_EQ(TerminfoFiles("9term", {}), system("9", "39", "9term"));
  // A byte above 0x7f must come out as two hex digits. Taken as a signed char it would be negative
  // and give a longer name than e9.
  EXPECT_EQ(TerminfoFiles("\xe9t", {}), system("\xe9", "e9", "\xe9t"));

  // The places are given in the order terminfo, home, terminfoDirs, which is also the order of
  // search. Only home gets /.terminfo added; the others are used as they stand.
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
  // The empty part after the last colon stands for the system's directories, which would come at
  // the end anyway, so both lists are equal.
  EXPECT_EQ(TerminfoFiles("xterm", {"", "", "/a:"}), TerminfoFiles("xterm", {"", "", "/a"}));
  // A directory given twice is tried once, where it first comes.
  EXPECT_EQ(TerminfoFiles("xterm", {"/a", "", "/a:/usr/share/terminfo"}),
            Joined({Both("/a", "x", "78", "xterm"), Both("/usr/share/terminfo", "x", "78", "xterm"),
                    Both("/etc/terminfo", "x", "78", "xterm"),
                    Both("/lib/terminfo", "x", "78", "xterm")}));
}

// The name becomes part of a path, so an empty name, a dot name or one with a slash must give no
// file at all, in the system's directories either.
TEST(TerminfoFiles, NamesThatWouldLeaveTheDirectoryAreLookedForNowhere) {
  for (const char* term : {"", ".", "..", "../../etc/passwd", "x/y", "/xterm"}) {
    EXPECT_TRUE(TerminfoFiles(term, {"/t", "/h", "/a"}).empty()) << term;
  }
}

// The places of the search, as the environment would name them for one test.
class TerminfoSearch : public ::testing::Test {
 protected:
  // An entry of its own cup, so that the test sees which one was read.
  void Write(const fs::path& file, const std::string& cup, bool damaged = false) {
    // The entry has just enough strings to reach cup, and cup is the only one present.
    testing::TerminfoBuilder b;
    b.stringCount = terminfo::PlaceOf(terminfo::kStrings, "cup") + 1;
    b.strings = {{terminfo::PlaceOf(terminfo::kStrings, "cup"), cup}};
    std::string bytes = b.Build();
    // One byte less is enough for the reader to refuse the entry.
    if (damaged) bytes.resize(bytes.size() - 1);
    fs::create_directories(file.parent_path());
    testing::WriteText(file.string(), bytes);
  }
  fs::path Dir(const char* name) const { return dir_.path() / name; }
  TerminfoLookup Lookup(const std::string& term) const { return ReadTerminfo(term, places_); }
  // Gives nullopt for a missing and for a damaged entry alike; a test that must tell them apart
  // looks at the outcome of Lookup.
  std::optional<std::string> CupOf(const std::string& term) const {
    const auto profile = Lookup(term).profile;
    return profile ? std::optional<std::string>(profile->cup) : std::nullopt;
  }

  // Must stay declared before places_, whose initializer already calls dir_.path().
  testing::WorkDir dir_;
  TerminfoPlaces places_{
      .terminfo = {}, .home = (dir_.path() / "home").string(), .terminfoDirs = {}};
};

// The entries are added from the last place searched to the first, so each new one has to win over
// those already there.
TEST_F(TerminfoSearch, TheFirstEntryFoundIsRead) {
  Write(Dir("dirs") / "7a" / "zterm", "dirs");
  places_.terminfoDirs = Dir("dirs");
  EXPECT_EQ(CupOf("zterm"), "dirs");  // the hex layout
  Write(Dir("home") / ".terminfo" / "z" / "zterm", "home");
  EXPECT_EQ(CupOf("zterm"), "home");
  Write(Dir("own") / "z" / "zterm", "own");
  places_.terminfo = Dir("own");
  EXPECT_EQ(CupOf("zterm"), "own");
  EXPECT_EQ(Lookup("no-such-terminal-anywhere").outcome, TerminfoLookup::Outcome::kMissing);
}

// The good entry lies in a place searched later. Reading it instead would hide from the user that
// their own entry is broken.
TEST_F(TerminfoSearch, ADamagedEntryIsNotPassedOverAndSaysSo) {
  Write(Dir("dirs") / "z" / "zterm", "good");
  Write(Dir("own") / "z" / "zterm", "damaged", true);
  places_.terminfoDirs = Dir("dirs");
  places_.terminfo = Dir("own");
  const TerminfoLookup lookup = Lookup("zterm");
  EXPECT_EQ(lookup.outcome, TerminfoLookup::Outcome::kDamaged);
  EXPECT_EQ(lookup.profile, std::nullopt);
}

TEST_F(TerminfoSearch, WhatIsNoFileIsPassedOver) {
  Write(Dir("dirs") / "z" / "zterm", "good");
  places_.terminfoDirs = Dir("dirs");
  // Both layouts of the first place are taken by something that is no regular file, so the search
  // has to pass over two of them before it reaches the good entry.
  fs::create_directories(Dir("own") / "z" / "zterm");  // a directory
  fs::create_directories(Dir("own") / "7a");
  ASSERT_EQ(::mkfifo((Dir("own") / "7a" / "zterm").c_str(), 0600), 0);  // read, it would wait
  places_.terminfo = Dir("own");
  EXPECT_EQ(CupOf("zterm"), "good");
}

}  // namespace
}  // namespace lumeno::terminal
