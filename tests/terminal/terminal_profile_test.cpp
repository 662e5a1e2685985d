/*
 * Follows a terminal's name through to the bytes written to it and the keys read from it.
 * BuiltinProfile turns the name into capability strings, DepthOf picks a colour depth from the
 * profile, and CodesFor makes ready codes from both; KeyDecoder takes the profile's key strings
 * for the way back. Codes written without the capability interpreter are compared with what
 * ExpandCapability makes of the same capability, so the two cannot drift apart. The built-in
 * profiles need nothing from the machine; the terminfo test does, and skips itself where the entry
 * is absent.
 */
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terminal/capability_parameters.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"

namespace lumeno::terminal {
namespace {

using namespace std::chrono_literals;

// The decoder is handed the time with each Feed, so a fixed start and small offsets take the place
// of sleeping.
const KeyDecoder::Clock::time_point kT0{};

// Gives the first string listed for the key, or an empty one if the profile has none, which is how
// the table below expresses a missing key.
std::string KeyBytes(const TerminalProfile& profile, Key key) {
  const auto found = std::find_if(profile.keys.begin(), profile.keys.end(),
                                  [key](const KeyString& k) { return k.key == key; });
  return found == profile.keys.end() ? std::string() : found->bytes;
}

struct FamilyCase {
  const char* term;
  int colors;
  // Empty for a family without a switch to the alternate screen, such as linux here.
  const char* smcup;
  const char* backTab;
};

// A longer name must win over the family it starts with: xterm has 8 colours, xterm-kitty and
// xterm-256color have 256.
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
    // Stops the test before an empty optional is dereferenced; the remaining rows are then not
    // run.
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->colors, c.colors);
    EXPECT_EQ(profile->smcup, c.smcup);
    EXPECT_EQ(KeyBytes(*profile, Key::BackTab), c.backTab);
    EXPECT_FALSE(profile->cup.empty());
    // Rows and columns are counted from 0 by the caller and from 1 by the terminal, so 4 and 16
    // come out as 5 and 17.
    EXPECT_EQ(ExpandCapability(profile->cup, 4, 16), "\033[5;17H");
  }
}

TEST(BuiltinProfile, ColourDepthFollowsTheFamily) {
  EXPECT_EQ(DepthOf(*BuiltinProfile("xterm-kitty")), ColorDepth::Sixteen);
  EXPECT_EQ(DepthOf(*BuiltinProfile("linux")), ColorDepth::Eight);
  EXPECT_EQ(DepthOf(*BuiltinProfile("vt220")), ColorDepth::Mono);
  // Bright backgrounds have codes of their own, starting at 100: colour 12 is 100 + (12 - 8) =
  // 104. A dark foreground is 30 plus its number, so 3 gives 33.
  EXPECT_EQ(ExpandCapability(BuiltinProfile("xterm-kitty")->setab, 12), "\033[104m");
  EXPECT_EQ(ExpandCapability(BuiltinProfile("linux")->setaf, 3), "\033[33m");
}

TEST(TerminalCodes, ColoursWrittenDirectlyAreWhatTheCapabilityGives) {
  // Both terminals have fewer than 256 colours, so their codes stay those of the capability; with
  // 256 the palette entries of the next test replace them.
  for (const char* term : {"xterm-16color", "linux"}) {
    const TerminalProfile profile = *BuiltinProfile(term);
    const TerminalCodes codes = CodesFor(profile, DepthOf(profile));
    for (std::size_t color = 0; color < codes.setaf.size(); ++color) {
      SCOPED_TRACE(std::string(term) + " colour " + std::to_string(color));
      EXPECT_EQ(codes.setaf[color], ExpandCapability(profile.setaf, static_cast<int>(color)));
      EXPECT_EQ(codes.setab[color], ExpandCapability(profile.setab, static_cast<int>(color)));
    }
  }
}

TEST(TerminalCodes, TheSixteenColoursAreThePcsOwnWhereTheTerminalCanShowThem) {
  TerminalProfile profile = *BuiltinProfile("xterm-256color");
  // The code tables are indexed by ANSI number, in which red and blue trade places: PC cyan 3 is
  // ANSI 6, while light grey is 7 in both.
  const auto cyan = static_cast<std::size_t>(PcToAnsi(3));
  const auto lightGrey = static_cast<std::size_t>(PcToAnsi(7));
  TerminalCodes codes = CodesFor(profile, DepthOf(profile));
  EXPECT_EQ(codes.setab[cyan], "\033[48;5;37m");
  EXPECT_EQ(codes.setaf[lightGrey], "\033[38;5;248m");
  // The foreground comes first, and both colours go out in a single sequence.
  EXPECT_EQ(codes.setBoth(static_cast<int>(cyan), static_cast<int>(lightGrey)),
            "\033[38;5;37;48;5;248m");
  // Direct colour takes precedence over the palette although the profile still has 256 colours.
  // The codes have to be built again, as those made earlier do not follow the profile.
  profile.directColour = true;
  codes = CodesFor(profile, DepthOf(profile));
  EXPECT_EQ(codes.setab[cyan], "\033[48;2;0;170;170m");
  EXPECT_EQ(codes.setaf[static_cast<std::size_t>(PcToAnsi(6))], "\033[38;2;170;85;0m");
  // Each palette entry is within a few steps of the PC's value.
  for (int pc = 0; pc < 16; ++pc) {
    // Entries from 232 are the grey ramp and those from 16 the 6x6x6 cube. Anything below 16 would
    // make the cube arithmetic negative, so the table has to keep to 16 and above.
    const int index = kPcPalette256[pc];
    const auto level = [](int i) { return i == 0 ? 0 : 55 + 40 * i; };
    int rgb = 0;
    if (index >= 232) {
      const int grey = 8 + 10 * (index - 232);
      rgb = grey << 16 | grey << 8 | grey;
    } else {
      // For cyan, 37 - 16 = 21 splits into levels 0, 3 and 3, which is 0, 175, 175 against the
      // PC's 0, 170, 170.
      const int cube = index - 16;
      rgb = level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
    }
    // Each channel is held to the tolerance by itself, so an error in one cannot hide behind the
    // other two.
    for (const int shift : {16, 8, 0}) {
      EXPECT_NEAR((rgb >> shift) & 0xFF, (kPcRgb[pc] >> shift) & 0xFF, 10) << "PC colour " << pc;
    }
  }
}

TEST(TerminalCodes, MovesAndErasesWrittenDirectlyAreWhatTheCapabilityGives) {
  const TerminalProfile profile = *BuiltinProfile("xterm-256color");
  const TerminalCodes codes = CodesFor(profile, DepthOf(profile));
  // The values sit on both sides of a change in the number of digits; cup adds one, so it already
  // writes 9 as 10.
  for (const int n : {0, 1, 9, 10, 79, 80}) {
    EXPECT_EQ(codes.hpa(n), ExpandCapability(profile.hpa, n));
    EXPECT_EQ(codes.cuf(n), ExpandCapability(profile.cuf, n));
    EXPECT_EQ(codes.ech(n), ExpandCapability(profile.ech, n));
    EXPECT_EQ(codes.cup(n, 79 - n), ExpandCapability(profile.cup, n, 79 - n));
  }
}

// Only integers are passed in, so a capability that wants a string cannot be filled and expands to
// nothing as a whole. A doubled percent sign is a literal one, so the s after it is plain text and
// the rest still expands.
TEST(TerminalCodes, ACapabilityTakingAStringParameterCountsAsMissing) {
  EXPECT_EQ(ExpandCapability("\033[%p1%s;%p2%dH", 1, 2), "");
  EXPECT_EQ(ExpandCapability("\033[%p1%l", 1), "");
  EXPECT_EQ(ExpandCapability("100%%s\033[%p1%dG", 4), "100%s\033[4G");
}

// The empty name belongs here too: callers get an empty optional and must check before using it.
TEST(BuiltinProfile, NamesOfNoKnownFamilyHaveNone) {
  for (const char* term : {"dumb", "no-such-terminal", "", "emacs", "sun"}) {
    EXPECT_FALSE(BuiltinProfile(term).has_value()) << term;
  }
}

TEST(Terminfo, TheDatabaseEntryIsReadWhereThereIsOne) {
  const auto console = ReadTerminfo("linux", {}).profile;
  // A machine without this entry is no failure of the reader, so the test is skipped there.
  if (!console) GTEST_SKIP() << "no terminfo entry for linux on this machine";
  EXPECT_EQ(KeyBytes(*console, Key::BackTab), "\033\t");
  EXPECT_EQ(KeyBytes(*console, Key::F1), "\033[[A");
  EXPECT_EQ(console->colors, 8);
  EXPECT_EQ(ReadTerminfo("no-such-terminal", {}).outcome, TerminfoLookup::Outcome::kMissing);
}

TEST(KeyDecoder, TheTerminalsOwnKeyStringsComeFirst) {
  KeyDecoder decoder(BuiltinProfile("linux")->keys);
  // The entry's own ESC Tab is back-tab instead of Alt+Tab, and the common ESC [ Z is still
  // understood beside it. All four keys arrive in one read and must be split correctly.
  const std::vector<InputEvent> events = decoder.Feed("\033\t\033[[A\033[Z\033[[E", kT0);
  const std::vector<InputEvent> expected{KeyInput{Key::BackTab, 0, {}}, KeyInput{Key::F1, 0, {}},
                                         KeyInput{Key::BackTab, 0, {}}, KeyInput{Key::F5, 0, {}}};
  EXPECT_EQ(events, expected);
}

TEST(KeyDecoder, APrefixOfAKeyStringWaitsForTheRest) {
  KeyDecoder decoder({{"\033[[A", Key::F1}});
  // The bytes could still become F1, so they are held and nothing is reported; the same decoder
  // then completes them with the next Feed.
  EXPECT_TRUE(decoder.Feed("\033[[", kT0).empty());
  const std::vector<InputEvent> expected{KeyInput{Key::F1, 0, {}}};
  EXPECT_EQ(decoder.Feed("A", kT0 + 5ms), expected);
  // Without a key string ESC Tab stays Alt+Tab.
  KeyDecoder plain;
  const std::vector<InputEvent> altTab{KeyInput{Key::Tab, 0, {.alt = true}}};
  EXPECT_EQ(plain.Feed("\033\t", kT0), altTab);
}

// With one byte per character, 0xED without its top bit is 0x6D, the letter m, hence Alt+m. In
// UTF-8 that bit belongs to the encoding, so 0xC3 0xAD must be decoded as one character first.
TEST(KeyDecoder, TheEighthBitOfMetaIsAltWhereACharacterIsOneByte) {
  const std::vector<InputEvent> altM{KeyInput{Key::Char, 'm', {.alt = true}}};
  KeyDecoder latin1({}, InputCharset{.utf8 = false, .metaSetsEighthBit = true});
  EXPECT_EQ(latin1.Feed("\xed", kT0), altM);
  // A character that comes as UTF-8 is that character, whatever the entry says of Meta.
  const std::vector<InputEvent> accented{KeyInput{Key::Char, 0xA1, {}}};  // i acute in CP437
  KeyDecoder meta({}, InputCharset{.utf8 = true, .metaSetsEighthBit = true});
  EXPECT_EQ(meta.Feed("\xc3\xad", kT0), accented);
  KeyDecoder plain;
  EXPECT_EQ(plain.Feed("\xc3\xad", kT0), accented);
  // Without the Meta setting the same byte 0xED is the Latin-1 letter itself and gives the same
  // code page 437 character as its UTF-8 form.
  KeyDecoder latin1Plain({}, InputCharset{.utf8 = false});
  EXPECT_EQ(latin1Plain.Feed("\xed", kT0), accented);
}

}  // namespace
}  // namespace lumeno::terminal
