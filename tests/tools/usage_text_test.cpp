// The publisher's help and manual page are made from its option table and its limits.
#include "publish/commands/usage_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "publish/commands/options.h"

namespace lumeno::publish {
namespace {

// Reads the template byte for byte from the path in the macro. A file that cannot be opened gives
// an empty string here, so the trouble shows up as failures in the tests that use it.
std::string ManualTemplate() {
  std::ifstream in(LUMENO_MANUAL_TEMPLATE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Spells a name as the manual's source does: "--force" becomes "\-\-force", so a search of the
// roff text has to use this form.
std::string Roff(std::string_view name) {
  std::string out;
  for (const char c : name) out += c == '-' ? "\\-" : std::string(1, c);
  return out;
}

TEST(UsageTextTest, EveryOptionIsInTheHelpAndTheManualPage) {
  const std::string help = HelpText();
  const std::string manual = ManPage(ManualTemplate());
  for (const OptionInfo& option : OptionTable()) {
    SCOPED_TRACE(option.name);
    const std::string tag = option.shortName.empty()
                                ? std::string(option.name)
                                : std::string(option.shortName) + ", " + std::string(option.name);
    // The newline and two spaces tie the match to the start of an entry, so a mention inside
    // running text does not count.
    EXPECT_NE(help.find("\n  " + tag), std::string::npos);
    // The manual's tag of each option: ".TP", then the name on the next line.
    std::size_t at = manual.find(".TP\n");
    bool tagged = false;
    for (; at != std::string::npos; at = manual.find(".TP\n", at + 1)) {
      // ".TP\n" is 4 characters, so the tag line starts at at + 4: with ".TP" at 100 and the next
      // newline at 120, it is the 16 characters from 104.
      const std::string line = manual.substr(at + 4, manual.find('\n', at + 4) - at - 4);
      tagged = tagged || line.find(" " + Roff(option.name)) != std::string::npos;
    }
    EXPECT_TRUE(tagged);
    if (!option.shortName.empty()) {
      EXPECT_NE(manual.find(Roff(option.shortName)), std::string::npos);
    }
  }
  // Every fact filled in; every line of the help within a terminal's 80 columns.
  EXPECT_EQ(help.find('{'), std::string::npos);
  EXPECT_EQ(manual.find('{'), std::string::npos);
  std::istringstream lines(help);
  // The size is in bytes and leaves out the newline, so a character of several bytes counts more
  // than once.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(UsageTextTest, LimitsAndNamesComeFromTheirConstants) {
  const std::string help = HelpText();
  const std::string manual = ManPage(ManualTemplate());
  // The limits are written out here instead of being taken from the constants, so changing a limit
  // fails this test until the text is changed too.
  for (const char* text : {"up to 46 characters", "up to 54 characters", "up to 4 characters",
                           "find, marks, count, screen-save, color-save", "aarch64 (arm64)",
                           "at most 32767 pages", "at most 64 MB"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  for (const char* text : {"at most 46 characters", "up to 6 times", "at most 32767 pages",
                           "screen\\-save", "aarch64 (arm64)", "\"Lumeno "}) {
    EXPECT_NE(manual.find(text), std::string::npos) << text;
  }
}

TEST(UsageTextTest, AManualThatMissesOrInventsAnOptionIsRefused) {
  const std::string manual = ManualTemplate();
  std::string without = manual;
  // The 17 characters are "{option --force}" and its newline. If the template had no such line,
  // find would give npos and erase would throw out_of_range, which fails the test.
  without.erase(without.find("{option --force}\n"), 17);
  EXPECT_THROW(ManPage(without), std::invalid_argument);
  EXPECT_THROW(ManPage(manual + "{option --colour}\n"), std::invalid_argument);
  // A known option is refused as well when the manual describes it a second time.
  EXPECT_THROW(ManPage(manual + "{option --force}\n"), std::invalid_argument);
  EXPECT_THROW(FillFacts("{no-such-fact}", Markup::kPlain), std::invalid_argument);
}

// Options that do not go with what is asked are bad usage, as the option table says.
TEST(UsageTextTest, ModesFollowTheOptionTable) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--inspect", "b", "--title", "T"},
       "--inspect takes no chapters and no other options, not --title"},
      {{"--inspect", "b", "--strict"},
       "--inspect takes no chapters and no other options, not --strict"},
      {{"--extract", "b", "d", "-o", "x"},
       "--extract takes no other options than --force, not --output"},
      {{"--force", "one.txt"}, "--force goes with --extract only"},
      {{"--inspect", "b", "--extract", "c", "d"}, "--inspect and --extract do not go together"},
  };
  // The messages are compared whole. An option is named by its long form even when the short one
  // was typed: "-o" is reported as "--output".
  for (const auto& c : cases) {
    try {
      ParseOptions(c.args);
      ADD_FAILURE() << c.message;
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Asking for help or the version is accepted beside either mode.
  EXPECT_NO_THROW(ParseOptions({"--extract", "b", "d", "--force", "--help"}));
  EXPECT_NO_THROW(ParseOptions({"--inspect", "b", "--version"}));
}

}  // namespace
}  // namespace lumeno::publish
