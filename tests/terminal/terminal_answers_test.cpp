// What the viewer asks a terminal about itself and what it makes of the answers.
#include "terminal/terminal_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "terminal/terminal_startup.h"

namespace lumeno::terminal {
namespace {

constexpr const char* kAttributes = "\033[?64;1;2;6;9;15;18;21;22c";

// Builds the expected result of a row. An empty optional for colors means no usable count arrived,
// and complete is true only where the attributes reply is to be read.
TerminalAnswers Answers(std::optional<int> colors, bool direct, std::string version,
                        bool complete) {
  TerminalAnswers answers;
  answers.colors = colors;
  answers.directColour = direct;
  answers.version = std::move(version);
  answers.complete = complete;
  return answers;
}

// Each row compares the whole result, so it also checks that a reply leaves the other fields
// alone. The entry 255 answer gives 256 colours, since a palette with that entry runs from 0 to
// 255, while an answer about entry 15 gives no count. A malformed reply leaves its field unset
// instead of failing the parse, and versions of 65 and 300 characters are both dropped.
TEST(TerminalAnswers, AreReadFromTheirOwnFormsOnly) {
  const struct {
    const char* name;
    std::string bytes;
    TerminalAnswers expected;
  } cases[] = {
      {"nothing yet", "", Answers(std::nullopt, false, "", false)},
      {"a stock xterm: its palette's entry 255, its version, the attributes",
       std::string("\033]4;255;rgb:eeee/eeee/eeee\033\\\033P>|XTerm(379)\033\\") + kAttributes,
       Answers(256, false, "XTerm(379)", true)},
      {"the entry 255 ended by BEL", std::string("\033]4;255;rgb:eeee/eeee/eeee\a") + kAttributes,
       Answers(256, false, "", true)},
      {"colors and RGB by XTGETTCAP, each in its own reply",
       std::string("\033P1+r636F6C6F7273=323536\033\\\033P1+r524742=382F382F38\033\\") +
           kAttributes,
       Answers(256, true, "", true)},
      {"both in one reply, lower-case hex, RGB as a flag", "\033P1+r636f6c6f7273=3136;524742\033\\",
       Answers(16, true, "", false)},
      {"names it does not know", std::string("\033P0+r\033\\\033P0+r524742\033\\") + kAttributes,
       Answers(std::nullopt, false, "", true)},
      {"tmux: its version and attributes only", "\033P>|tmux 3.3a\033\\\033[?1;2c",
       Answers(std::nullopt, false, "tmux 3.3a", true)},
      {"keys typed meanwhile are passed over", std::string("ab\033[A\033P>|kitty(0.26)\033\\x"),
       Answers(std::nullopt, false, "kitty(0.26)", false)},
      {"what comes after the attributes is no answer",
       std::string(kAttributes) + "\033P>|XTerm(1)\033\\", Answers(std::nullopt, false, "", true)},
      {"a reply still on its way", "\033P1+r636F6C6F7273=3235",
       Answers(std::nullopt, false, "", false)},
      {"a count that is no number", "\033P1+r636F6C6F7273=3235G6\033\\",
       Answers(std::nullopt, false, "", false)},
      {"a count too long for any terminal", "\033P1+r636F6C6F7273=313131313131313131\033\\",
       Answers(std::nullopt, false, "", false)},
      {"odd hex", "\033P1+r636F6C6F727=323536\033\\", Answers(std::nullopt, false, "", false)},
      {"a value that is not printable", "\033P1+r524742=1B5B\033\\",
       Answers(std::nullopt, false, "", false)},
      {"an RGB value of other characters", "\033P1+r524742=616263\033\\",
       Answers(std::nullopt, false, "", false)},
      {"another palette entry", "\033]4;15;rgb:ffff/ffff/ffff\033\\",
       Answers(std::nullopt, false, "", false)},
      {"a control byte inside a reply ends it unread", "\033P>|XTe\nrm(379)\033\\",
       Answers(std::nullopt, false, "", false)},
      {"an empty version", "\033P>|\033\\", Answers(std::nullopt, false, "", false)},
      {"a version longer than any name", "\033P>|" + std::string(65, 'v') + "\033\\",
       Answers(std::nullopt, false, "", false)},
      {"a reply without its end", "\033P>|" + std::string(300, 'v') + "\033\\",
       Answers(std::nullopt, false, "", false)},
      {"attributes without a number", "\033[?c", Answers(std::nullopt, false, "", false)},
  };
  // The row's name goes into the failure message because the bytes are full of escapes and hard to
  // tell apart there.
  for (const auto& c : cases) EXPECT_EQ(AnswersFrom(c.bytes), c.expected) << c.name;
  // Past the answers' room nothing more is read.
  EXPECT_FALSE(AnswersFrom(std::string(5000, 'x') + kAttributes).complete);
}

// Terminals answer requests in the order they come, and nearly all of them answer the attributes
// request. With it last, its reply means that nothing more is due, even from a terminal that
// ignored the questions before it. Put earlier, it would end the reading before the other answers,
// as the row with a version after the attributes shows.
TEST(TerminalAnswers, TheQuestionsEndWithTheAttributes) {
  // With nothing to ask, the attributes request is left out too, so no reply is provoked that
  // someone would have to read.
  EXPECT_EQ(QuestionText({}), "");
  EXPECT_EQ(QuestionText({.version = true}), "\033[>0q\033[c");
  const std::string all = QuestionText({.colours = true, .version = true});
  // The one colours flag sends three requests: two XTGETTCAP names, each in its own request, and
  // the palette query. A terminal that does not know XTGETTCAP can still show its 256 colours
  // through entry 255.
  EXPECT_TRUE(all.starts_with("\033P+q636F6C6F7273\033\\\033P+q524742\033\\\033]4;255;?\033\\"));
  EXPECT_TRUE(all.ends_with("\033[>0q\033[c"));
}

// Name and profile both count. Within the family the version is asked for, but colours only while
// the entry promises fewer than 256: 8 and 16 are asked about, 256 and direct colour are not.
// Beginning with "xterm-" is not enough, since xterm-kitty and xterm-ghostty get no questions at
// all.
TEST(TerminalAnswers, OnlyTheXtermFamilyIsAsked) {
  const struct {
    const char* term;
    int colors;
    bool direct;
    TerminalQuestions expected;
  } cases[] = {
      {"xterm", 8, false, {.colours = true, .version = true}},
      {"xterm-16color", 16, false, {.colours = true, .version = true}},
      {"xterm-256color", 256, false, {.version = true}},
      {"xterm-direct", 0x1000000, true, {.version = true}},
      {"xterm-kitty", 256, true, {}},
      {"xterm-ghostty", 256, true, {}},
      {"linux", 8, false, {}},
      {"screen", 8, false, {}},
      {"tmux-256color", 256, false, {}},
      {"vt100", 0, false, {}},
  };
  for (const auto& c : cases) {
    TerminalProfile profile;
    profile.colors = c.colors;
    profile.directColour = c.direct;
    // Only the colour fields are filled in, so apart from the name they are what tells the rows
    // apart.
    const TerminalQuestions asked = QuestionsFor(c.term, profile);
    EXPECT_EQ(asked.colours, c.expected.colours) << c.term;
    EXPECT_EQ(asked.version, c.expected.version) << c.term;
  }
}

// Every row has complete set to false, so answers count even when the attributes reply never came.
// A count of 256 or more becomes 256 colours and 256 * 256 = 65536 pairs, and 0x1000000 is cut
// down to the same. A count of 16 changes nothing: 8 colours and 64 pairs stay. Direct colour is
// taken on its own, without touching either number.
TEST(TerminalAnswers, CorrectTheProfile) {
  const struct {
    const char* name;
    TerminalAnswers answers;
    int colors;
    int pairs;
    bool direct;
    bool meta;
  } cases[] = {
      {"no answer: the entry's word", Answers(std::nullopt, false, "", false), 8, 64, false, true},
      {"xterm with 256 colours", Answers(256, false, "XTerm(379)", false), 256, 65536, false, true},
      {"more than 256", Answers(0x1000000, false, "", false), 256, 65536, false, true},
      {"16 colours are no palette", Answers(16, false, "", false), 8, 64, false, true},
      {"red, green and blue", Answers(std::nullopt, true, "", false), 8, 64, true, true},
      {"kitty", Answers(256, false, "kitty(0.26.5)", false), 256, 65536, false, false},
      {"tmux", Answers(std::nullopt, false, "tmux 3.3a", false), 8, 64, false, false},
  };
  for (const auto& c : cases) {
    TerminalProfile profile;
    profile.colors = 8;
    profile.pairs = 64;
    // The texts themselves do not matter, because the checks below only ask whether they are still
    // there or were emptied.
    profile.metaSendsEscapeOn = "on";
    profile.metaSendsEscapeOff = "off";
    profile.metaSetsEighthBit = true;
    TakeAnswers(profile, c.answers);
    EXPECT_EQ(profile.colors, c.colors) << c.name;
    EXPECT_EQ(profile.pairs, c.pairs) << c.name;
    EXPECT_EQ(profile.directColour, c.direct) << c.name;
    // The on and off strings must be kept or emptied together; with only the first left, the mode
    // would be switched on and not back. XTerm's version keeps both, those of kitty and tmux empty
    // both.
    EXPECT_EQ(!profile.metaSendsEscapeOn.empty(), c.meta) << c.name;
    EXPECT_EQ(!profile.metaSendsEscapeOff.empty(), c.meta) << c.name;
    // A terminal that names itself sends Alt as ESC first, so é typed is é, not Alt+i.
    EXPECT_EQ(profile.metaSetsEighthBit, c.answers.version.empty()) << c.name;
  }
  // A terminal not asked and not answering keeps its description's word.
  TerminalProfile quiet;
  // Set to true beforehand so that a TakeAnswers that cleared it without a version in hand would
  // be noticed.
  quiet.metaSetsEighthBit = true;
  TakeAnswers(quiet, Answers(std::nullopt, false, "", false));
  EXPECT_TRUE(quiet.metaSetsEighthBit);
}

}  // namespace
}  // namespace lumeno::terminal
