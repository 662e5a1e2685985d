// What the terminal's name and its entry together say: the characters typed, the mouse,
// and what a damaged entry gives way to. Through the start-up's own check, on this
// machine's terminfo database where it has the entry.
#include "terminal/terminal_families.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_startup.h"
#include "terminal/terminfo_places.h"
#include "terminfo_builder.h"

namespace lumeno::terminal {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<InputEvent>;

const KeyDecoder::Clock::time_point kT0{};

platform::TerminalEnvironment Environment(const std::string& term, const std::string& own = {}) {
  platform::TerminalEnvironment environment;
  environment.term = term;
  environment.lang = "C.UTF-8";
  environment.terminfo = own;
  return environment;
}

std::optional<TerminalProfile> Checked(const platform::TerminalEnvironment& environment,
                                       std::string* error = nullptr,
                                       std::string* warning = nullptr) {
  std::string ignoredError;
  std::string ignoredWarning;
  return CheckTerminal(environment, error ? *error : ignoredError,
                       warning ? *warning : ignoredWarning);
}

Events Typed(const TerminalProfile& profile, std::string_view bytes) {
  KeyDecoder decoder(profile.keys, {.utf8 = true, .metaSetsEighthBit = profile.metaSetsEighthBit});
  Events events = decoder.Feed(bytes, kT0);
  for (const auto& e : decoder.Expire(kT0 + KeyDecoder::kEscTimeout)) events.push_back(e);
  return events;
}

KeyInput Char(std::uint8_t ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, ch, mods};
}

TEST(TerminalFamilies, XtermItselfIsTheOnlyXterm) {
  for (const char* term : {"xterm", "xterm-256color", "xterm-direct"}) {
    EXPECT_TRUE(FamilyOf(term).xterm) << term;
  }
  for (const char* term : {"xterm-kitty", "xterm-ghostty", "xterm-termite", "kitty",
                           "screen.xterm-256color", "tmux-256color", "mlterm"}) {
    EXPECT_FALSE(FamilyOf(term).xterm) << term;
  }
}

// "é üα" typed into a text field arrives as UTF-8 and is what was typed, where the entry
// says Meta sets the eighth bit too (screen.xterm-256color, mlterm) and where there is no
// entry (ghostty, termite); Alt+letter as ESC and the letter stays Alt.
TEST(TerminalFamilies, CharactersTypedInUtf8AreTheCharactersTyped) {
  const Events typed{Char(0x82), Char(' '), Char(0x81), Char(0xE0)};  // in code page 437
  for (const char* term : {"screen.xterm-256color", "xterm-ghostty", "xterm-termite", "mlterm",
                           "xterm", "xterm-256color", "tmux-256color", "linux"}) {
    SCOPED_TRACE(term);
    const auto profile = Checked(Environment(term));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(Typed(*profile, "\u00e9 \u00fc\u03b1"), typed);
    EXPECT_EQ(Typed(*profile, "\033m"), Events{Char('m', {.alt = true})});
  }
  // A stock xterm sends Alt+M as U+00ED unless asked for ESC, which it is while we run.
  const auto xterm = Checked(Environment("xterm"));
  ASSERT_TRUE(xterm.has_value());
  EXPECT_NE(EnterSequence(*xterm, false).find("\033[?1036h"), std::string::npos);
}

TEST(TerminalFamilies, TheMouseIsAskedForOnlyWhereTheTerminalHasOne) {
  const struct {
    const char* term;
    bool mouse;
  } cases[] = {
      {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"linux", true},
      {"xterm-ghostty", true},  {"vt100", false},        {"vt52", false},  {"adm3a", false},
      {"wy50", false},          {"hp2621", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto profile = Checked(Environment(c.term), &error);
    if (!profile) {
      ADD_FAILURE() << c.term << ": " << error;
      continue;
    }
    EXPECT_EQ(EnterSequence(*profile, false).find(kMouseOn) != std::string::npos, c.mouse)
        << c.term;
    EXPECT_EQ(RestoreSequence(*profile).find(kMouseOff) != std::string::npos, c.mouse) << c.term;
  }
}

// Entries of this machine whose keys send control bytes.
TEST(TerminalFamilies, KeysOfControlBytesComeFromTheEntry) {
  const struct {
    const char* term;
    std::string bytes;
    Key key;
  } cases[] = {
      {"adm3a", "\n", Key::Down},
      {"wy50", "\001@\r", Key::F1},
      {"tvi925", "\001@\r", Key::F1},
      {"tvi925", "\026", Key::Down},
  };
  for (const auto& c : cases) {
    const auto profile = Checked(Environment(c.term));
    if (!profile) {
      ADD_FAILURE() << "no entry for " << c.term;
      continue;
    }
    EXPECT_EQ(Typed(*profile, c.bytes), (Events{KeyInput{c.key, 0, {}}})) << c.term;
    EXPECT_EQ(Typed(*profile, "\r"), (Events{KeyInput{Key::Enter, 0, {}}})) << c.term;
  }
}

class DamagedEntry : public ::testing::Test {
 protected:
  // A damaged entry for `term`, first in the search.
  void WriteDamaged(const std::string& term) {
    testing::TerminfoBuilder b;
    b.stringCount = terminfo::PlaceOf(terminfo::kStrings, "cup") + 1;
    b.strings = {{terminfo::PlaceOf(terminfo::kStrings, "cup"), "\033[%i%p1%d;%p2%dH"}};
    std::string bytes = b.Build();
    bytes.resize(bytes.size() - 1);
    const fs::path file = dir_.path() / term.substr(0, 1) / term;
    fs::create_directories(file.parent_path());
    testing::WriteText(file.string(), bytes);
  }
  testing::WorkDir dir_;
};

TEST_F(DamagedEntry, IsSaidToBeDamagedAndTheFamilysProfileIsUsed) {
  WriteDamaged("xterm-256color");
  std::string error;
  std::string warning;
  const auto profile = Checked(Environment("xterm-256color", dir_.path()), &error, &warning);
  ASSERT_TRUE(profile.has_value()) << error;
  EXPECT_EQ(profile->colors, 256);
  EXPECT_NE(warning.find("TERM=xterm-256color"), std::string::npos) << warning;
  EXPECT_NE(warning.find("is damaged; the built-in profile of its family is used"),
            std::string::npos)
      << warning;
}

TEST_F(DamagedEntry, OfATerminalOfNoFamilyIsAnErrorThatSaysSo) {
  WriteDamaged("adm3a");
  std::string error;
  EXPECT_FALSE(Checked(Environment("adm3a", dir_.path()), &error).has_value());
  EXPECT_NE(error.find("is damaged, and no built-in profile fits the type"), std::string::npos)
      << error;
  EXPECT_EQ(error.find("unknown terminal type"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumeno::terminal
