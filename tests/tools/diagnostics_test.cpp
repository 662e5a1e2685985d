// Warnings in bulk: however many changes and places an input brings, about a screenful by
// default, each change once with its count and first places.
#include "publish/chars/diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/utf8.h"
#include "publish/read/chapter_text.h"

namespace lumeno::publish {
namespace {

// Gathers warnings in bulk in one Diagnostics, by parsing generated chapters or by calling Warn
// directly, then prints it and checks the text. The expected strings pin counts, positions and
// wording, so a change to a message, a limit or the generated input shows up here. Warnings have
// to be gathered before Printed is called, because its text is built from what the object holds
// then.
constexpr std::size_t kScreenRows = 25;

std::string Printed(Diagnostics& diagnostics) {
  std::ostringstream out;
  diagnostics.Print(out, false);
  return out.str();
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Diagnostics, EveryCharacterOnceIsAScreenfulOfChanges) {
  // Every code point of the first planes once, a line of 64 each.
  std::string text = "Title: T\n";
  for (char32_t ch = 0x20; ch < 0x20000; ++ch) {
    // Surrogates are no characters of their own and have no valid UTF-8 form.
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    AppendUtf8(text, ch);
    if (ch % 64 == 0) text += '\n';
  }
  Diagnostics diagnostics;
  ParseChapter({"all.txt", "all"}, text, diagnostics);
  const std::string warnings = Printed(diagnostics);
  EXPECT_LT(Lines(warnings), kScreenRows) << warnings;
  EXPECT_GT(diagnostics.count(), 100'000u);
  // One line for the signs of a block, one for the letters of a script.
  EXPECT_NE(warnings.find("all.txt:3:63: warning: control characters shown as \"?\", the first "
                          "U+007F (33 times, 33 distinct, the first at 3:63, 3:64, 4:1, 4:2, 4:3)"),
            std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("all.txt:4:36: warning: characters of the block Latin 1 Supplement "
                          "have no form in code page 437; shown as \"?\", the first U+00A4 "
                          "(\xC2\xA4) CURRENCY SIGN (2 times, 2 distinct, at 4:36, 4:38)\n"),
            std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("more changes ("), std::string::npos);
  EXPECT_NE(warnings.find("not listed; --verbose lists every place\n"), std::string::npos);
  // Every place counted; the layout's own warnings (lines wrapped, words broken) besides.
  EXPECT_NE(warnings.find(" warnings (42127 characters transliterated, 83796 characters shown "
                          "as \"?\", 636 marks dropped, 45 invisible characters dropped, "),
            std::string::npos)
      << warnings;
}

TEST(Diagnostics, EmptyChaptersAreOneWarningWithTheirLines) {
  std::string text;
  for (int k = 0; k < 30'000; ++k) text += "# Heading " + std::to_string(k) + "\n\n";
  ChapterSource source{"many.md", "many", TextFormat::kMarkdown, 1};
  Diagnostics diagnostics;
  EXPECT_EQ(ParseChapters(source, text, diagnostics).size(), 30'000u);
  EXPECT_EQ(Printed(diagnostics),
            "many.md:1: warning: has no text; the chapter is one blank page (30000 times, the "
            "first at lines 1, 3, 5, 7, 9)\n"
            "many.md: 30000 warnings (30000 others)\n");
}

TEST(Diagnostics, ManyFilesAreSummedUpAfterTheFirst) {
  Diagnostics diagnostics;
  for (int file = 1; file <= 20; ++file) {
    // The three warnings of a file differ only in their line and fold into one change; the same
    // text in another file stays a change of its own, which makes 20 changes from 60 warnings.
    for (std::uint32_t line = 1; line <= 3; ++line) {
      diagnostics.Warn(SingleWarning("ch" + std::to_string(file) + ".txt", line, 1,
                                     WarningKind::kWordBroken, "a word is broken"));
    }
  }
  const std::string warnings = Printed(diagnostics);
  EXPECT_TRUE(
      warnings.starts_with("ch1.txt:1:1: warning: a word is broken (3 times, at 1:1, 2:1, 3:1)\n"))
      << warnings;
  // With 15 of the 20 changes listed, 5 remain, at 3 warnings each.
  EXPECT_NE(warnings.find("lumeno-publish: 5 more changes (15 warnings) not listed; --verbose "
                          "lists every place\n"
                          "ch1.txt: 3 warnings (3 long words broken)\n"),
            std::string::npos)
      << warnings;
  EXPECT_TRUE(
      warnings.ends_with("ch6.txt: 3 warnings (3 long words broken)\n"
                         "lumeno-publish: 14 more files: 42 warnings (42 long words "
                         "broken)\n"))
      << warnings;
  // That is 15 + 1 + 6 + 1 = 23 lines, still below kScreenRows.
  EXPECT_EQ(Lines(warnings), Diagnostics::kShownChanges + 1 + Diagnostics::kShownFiles + 1);
}

}  // namespace
}  // namespace lumeno::publish
