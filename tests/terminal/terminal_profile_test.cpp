#include "toolkit/terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/terminal/key_decoder.h"
#include "toolkit/terminal/terminal_display.h"

namespace lumeno::tk {
namespace {

using namespace std::chrono_literals;

const KeyDecoder::Clock::time_point kT0{};

std::string KeyBytes(const TerminalProfile& profile, Key key) {
  const auto found = std::find_if(profile.keys.begin(), profile.keys.end(),
                                  [key](const KeyString& k) { return k.key == key; });
  return found == profile.keys.end() ? std::string() : found->bytes;
}

struct FamilyCase {
  const char* term;
  int colors;
  const char* smcup;
  const char* backTab;
};

TEST(BuiltinProfile, EachFamilyBringsItsOwnStringsAndColours) {
  const FamilyCase cases[] = {
      {"xterm-256color", 256, "\033[?1049h", "\033[Z"},
      {"xterm", 8, "\033[?1049h", "\033[Z"},
      {"xterm-kitty", 256, "\033[?1049h", "\033[Z"},
      {"alacritty", 256, "\033[?1049h", "\033[Z"},
      {"foot", 256, "\033[?1049h", "\033[Z"},
      {"wezterm", 256, "\033[?1049h", "\033[Z"},
      {"rxvt-unicode-256color", 256, "\033[?1049h", "\033[Z"},
      {"vte-256color", 256, "\033[?1049h", "\033[Z"},
      {"konsole", 8, "\033[?1049h", "\033[Z"},
      {"st-256color", 256, "\033[?1049h", "\033[Z"},
      {"tmux-256color", 256, "\033[?1049h", "\033[Z"},
      {"screen", 8, "\033[?1049h", "\033[Z"},
      {"linux", 8, "", "\033\t"},
      {"vt100", 0, "", ""},
      {"vt220", 0, "", ""},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.term);
    const auto profile = BuiltinProfile(c.term);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->colors, c.colors);
    EXPECT_EQ(profile->smcup, c.smcup);
    EXPECT_EQ(KeyBytes(*profile, Key::BackTab), c.backTab);
    EXPECT_FALSE(profile->cup.empty());
    EXPECT_EQ(ExpandCapability(profile->cup, 4, 16), "\033[5;17H");
  }
}

TEST(BuiltinProfile, ColourDepthFollowsTheFamily) {
  EXPECT_EQ(DepthOf(*BuiltinProfile("xterm-kitty")), ColorDepth::Sixteen);
  EXPECT_EQ(DepthOf(*BuiltinProfile("linux")), ColorDepth::Eight);
  EXPECT_EQ(DepthOf(*BuiltinProfile("vt220")), ColorDepth::Mono);
  EXPECT_EQ(ExpandCapability(BuiltinProfile("xterm-kitty")->setab, 12), "\033[104m");
  EXPECT_EQ(ExpandCapability(BuiltinProfile("linux")->setaf, 3), "\033[33m");
}

TEST(BuiltinProfile, NamesOfNoKnownFamilyHaveNone) {
  for (const char* term : {"dumb", "no-such-terminal", "", "emacs", "sun"}) {
    EXPECT_FALSE(BuiltinProfile(term).has_value()) << term;
  }
}

TEST(Terminfo, TheDatabaseEntryIsReadWhereThereIsOne) {
  const auto console = ReadTerminfo("linux");
  if (!console) GTEST_SKIP() << "no terminfo entry for linux on this machine";
  EXPECT_EQ(KeyBytes(*console, Key::BackTab), "\033\t");
  EXPECT_EQ(KeyBytes(*console, Key::F1), "\033[[A");
  EXPECT_EQ(console->colors, 8);
  EXPECT_FALSE(ReadTerminfo("no-such-terminal").has_value());
}

TEST(KeyDecoder, TheTerminalsOwnKeyStringsComeFirst) {
  KeyDecoder decoder(BuiltinProfile("linux")->keys);
  const std::vector<InputEvent> events = decoder.Feed("\033\t\033[[A\033[Z\033[[E", kT0);
  const std::vector<InputEvent> expected{KeyInput{Key::BackTab, 0, {}}, KeyInput{Key::F1, 0, {}},
                                         KeyInput{Key::BackTab, 0, {}}, KeyInput{Key::F5, 0, {}}};
  EXPECT_EQ(events, expected);
}

TEST(KeyDecoder, APrefixOfAKeyStringWaitsForTheRest) {
  KeyDecoder decoder({{"\033[[A", Key::F1}});
  EXPECT_TRUE(decoder.Feed("\033[[", kT0).empty());
  const std::vector<InputEvent> expected{KeyInput{Key::F1, 0, {}}};
  EXPECT_EQ(decoder.Feed("A", kT0 + 5ms), expected);
  // Without a key string ESC Tab stays Alt+Tab.
  KeyDecoder plain;
  const std::vector<InputEvent> altTab{KeyInput{Key::Tab, 0, {.alt = true}}};
  EXPECT_EQ(plain.Feed("\033\t", kT0), altTab);
}

}  // namespace
}  // namespace lumeno::tk
