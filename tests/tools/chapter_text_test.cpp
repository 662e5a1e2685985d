#include "publish/chapter_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "publish/cp437_text.h"

namespace lumeno::publish {
namespace {

// All lines of all pages, with "--" between pages.
std::vector<std::string> Flatten(const ChapterText& chapter) {
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
    if (p > 0) lines.emplace_back("--");
    for (const auto& line : chapter.pages[p].lines) lines.push_back(line);
  }
  return lines;
}

ChapterText ParseWith(std::string_view text, Diagnostics& diagnostics) {
  return ParseChapter({"ch.txt", "ch"}, text, diagnostics);
}

ChapterText ParseText(std::string_view text) {
  Diagnostics ignored;
  return ParseWith(text, ignored);
}

std::vector<std::string> Parse(std::string_view text) {
  return Flatten(ParseText(text));
}

// Every warning as the publisher prints it.
std::string WarningsOf(std::string_view text) {
  Diagnostics diagnostics;
  ParseWith(text, diagnostics);
  std::ostringstream out;
  diagnostics.Print(out, false);
  return out.str();
}

std::string ErrorOf(std::string_view text) {
  try {
    ParseText(text);
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

TEST(ChapterText, TitleLineAndTheBlankLinesAfterIt) {
  const ChapterText chapter = ParseText("Title:  The Start \n\n\nText.\n");
  EXPECT_EQ(chapter.title, "The Start");
  EXPECT_EQ(Flatten(chapter), (std::vector<std::string>{"Text."}));
  EXPECT_EQ(ParseText("No title here.\n").title, "ch");
  EXPECT_EQ(WarningsOf("No title here.\n"),
            "ch.txt: warning: no \"Title:\" line; the chapter is titled \"ch\"\n"
            "ch.txt: 1 warning (1 other)\n");
  EXPECT_EQ(Parse("Text.\nTitle: not a title\n"),
            (std::vector<std::string>{"Text. Title: not a title"}));
}

TEST(ChapterText, ParagraphsWrapAtSixtyColumnsOnWordBoundaries) {
  const std::string sixty = std::string(55, 'a') + " bbbb";  // exactly 60 columns
  EXPECT_EQ(Parse(sixty + "\n"), (std::vector<std::string>{sixty}));
  EXPECT_EQ(Parse(sixty + "b\n"), (std::vector<std::string>{std::string(55, 'a'), "bbbbb"}));
  EXPECT_EQ(Parse("one\ntwo   three\n\tfour\n"),
            (std::vector<std::string>{"one two three", "        four"}));  // last one preformatted
  EXPECT_EQ(Parse("joined\nlines\n"), (std::vector<std::string>{"joined lines"}));
}

TEST(ChapterText, LongWordsAreCut) {
  const std::string word(130, 'w');
  EXPECT_EQ(Parse("go " + word + " end\n"),
            (std::vector<std::string>{"go", std::string(60, 'w'), std::string(60, 'w'),
                                      std::string(10, 'w') + " end"}));
}

TEST(ChapterText, BlankLinesStayAndTrailingOnesGo) {
  EXPECT_EQ(Parse("a\n\n\nb\n\n\n"), (std::vector<std::string>{"a", "", "", "b"}));
  EXPECT_EQ(Parse("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(ChapterText, PreformattedLinesAreKeptAsTheyAre) {
  EXPECT_EQ(Parse("  x  y   \n\tz\ta\n"),
            (std::vector<std::string>{"  x  y", "        z       a"}));
  EXPECT_EQ(Parse(" " + std::string(59, 'x') + "\n").front().size(), 60u);
}

TEST(ChapterText, WidePreformattedLinesWrapKeepingTheirIndent) {
  const std::string words = "   alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
  EXPECT_EQ(Parse("Title: T\n" + words + "\n"),
            (std::vector<std::string>{"   alpha beta gamma delta epsilon zeta eta theta iota kappa",
                                      "   lambda mu"}));
  EXPECT_EQ(Parse(" " + std::string(130, 'x') + "\n"),
            (std::vector<std::string>{" " + std::string(59, 'x'), " " + std::string(59, 'x'),
                                      " " + std::string(12, 'x')}));
  EXPECT_EQ(WarningsOf("Title: T\nok\n" + words + "\n"),
            "ch.txt:3:61: warning: preformatted line is 69 columns wide; wrapped at 60\n"
            "ch.txt: 1 warning (1 line wrapped)\n");
  // An indent wider than the page: nothing fits beside it on the first line.
  EXPECT_EQ(Parse(std::string(70, ' ') + "x\n"),
            (std::vector<std::string>{"", std::string(40, ' ') + "x"}));
  EXPECT_EQ(Parse(std::string(9, '\t') + "x yz\n"),
            (std::vector<std::string>{"", std::string(40, ' ') + "x yz"}));
}

// A line of a megabyte is cut and wrapped as a short one is, however long it is.
TEST(ChapterText, MegabyteLinesComeOutAsShortOnes) {
  const std::vector<std::string> word = Parse("Title: T\n" + std::string(60 * 20'000 + 7, 'w'));
  std::vector<std::string> cut;
  for (const std::string& line : word) {
    if (line != "--") cut.push_back(line);
  }
  ASSERT_EQ(cut.size(), 20'001u);
  EXPECT_EQ(cut.front(), std::string(60, 'w'));
  EXPECT_EQ(cut.back(), std::string(7, 'w'));

  std::string words = "  ";
  for (int i = 0; i < 200'000; ++i) words += "abcd ";
  Diagnostics diagnostics;
  const ChapterText chapter = ParseWith("Title: T\n" + words + "\n", diagnostics);
  std::size_t seen = 0;
  for (const auto& page : chapter.pages) {
    for (const std::string& line : page.lines) {
      EXPECT_LE(line.size(), 60u);
      EXPECT_TRUE(line.starts_with("  abcd")) << line;
      for (std::size_t at = 0; (at = line.find("abcd", at)) != std::string::npos; at += 4) ++seen;
    }
  }
  EXPECT_EQ(seen, 200'000u);
  std::ostringstream printed;
  diagnostics.Print(printed, false);
  EXPECT_EQ(printed.str(),
            "ch.txt:2:58: warning: preformatted line is 1000001 columns wide; wrapped at 60\n"
            "ch.txt: 1 warning (1 line wrapped)\n");
}

TEST(ChapterText, LaidOutTextKeepsEveryLineAndPage) {
  EXPECT_EQ(Parse("Title: T\nLayout: fixed\n\n  one\ntwo\n\f\n\f\nthree\n"),
            (std::vector<std::string>{"", "  one", "two", "--", "--", "three"}));
  std::string full;
  for (int i = 0; i < 18; ++i) full += "l\n";
  EXPECT_EQ(ParseText("Title: T\nLayout: fixed\n" + full + "\f\nnext\n").pages.size(), 2u);
  EXPECT_EQ(ParseText("Title: T\nLayout: fixed\n").pages.size(), 1u);
}

TEST(ChapterText, PagesOfEighteenLinesAndFormFeeds) {
  std::string text;
  for (int i = 1; i <= 19; ++i) text += " line " + std::to_string(i) + "\n";
  const ChapterText chapter = ParseText(text);
  ASSERT_EQ(chapter.pages.size(), 2u);
  EXPECT_EQ(chapter.pages[0].lines.size(), 18u);
  EXPECT_EQ(chapter.pages[1].lines, (std::vector<std::string>{" line 19"}));

  EXPECT_EQ(Parse("one\n\fnew page\n"), (std::vector<std::string>{"one", "--", "new page"}));
  EXPECT_EQ(Parse("before\fafter\n"), (std::vector<std::string>{"before", "--", "after"}));
  EXPECT_EQ(Parse("\fstart\n\f\f\n"), (std::vector<std::string>{"start"}));  // no empty pages
}

TEST(ChapterText, ConvertsToCodePage437) {
  EXPECT_EQ(Parse("caf\u00e9 \u2554\u2550\u2557 \u2192 \u00fc\n"),
            (std::vector<std::string>{"caf\x82 \xC9\xCD\xBB \x1A \x81"}));
  EXPECT_EQ(Parse("\xEF\xBB\xBFwith a mark\n"), (std::vector<std::string>{"with a mark"}));
}

TEST(ChapterText, TypographicMarksBecomePlainAndTheRestQuestionMarks) {
  const struct {
    const char* text;
    const char* page;
  } cases[] = {
      {"evalu\u2010ate \u2018a\u2019 \u201Cb\u201D", "evalu-ate 'a' \"b\""},
      {"x\u2014y\u2013z \u2026 \uFB01t \u2122", "x--y-z ... fit TM"},
      {"no\u00A0break thin\u2009space zero\u200Bwidth",
       "no\xFF"
       "break thin space zerowidth"},
      {"Cafe\u0301 \u014D", "Caf\x82 o"},  // composed first, then the accent left off
      {"\u2022 \u25E6", "\x07 o"},
      {"smile \xF0\x9F\x98\x80 \x1B[2J", "smile ? ?[2J"},  // controls never reach a page raw
      {"bad \xC3\x28", "bad ?("},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(std::string("Title: T\n") + c.text + "\n"), (std::vector<std::string>{c.page}))
        << c.text;
  }
  EXPECT_EQ(WarningsOf("Title: T\nfine\nsmile \xF0\x9F\x98\x80 and \xED\xA0\n"),
            "ch.txt:3:7: warning: character U+1F600 (\xF0\x9F\x98\x80) has no form in code page "
            "437; shown as \"?\"\n"
            "ch.txt:3:13: warning: byte 0xED is not valid UTF-8; shown as \"?\"\n"
            "ch.txt:3:14: warning: byte 0xA0 is not valid UTF-8; shown as \"?\"\n"
            "ch.txt: 3 warnings (3 characters shown as \"?\")\n");
  // The line after the title is looked at for text first; its warnings still come once.
  EXPECT_EQ(WarningsOf("Title: T\nsmile \xF0\x9F\x98\x80\n"),
            "ch.txt:2:7: warning: character U+1F600 (\xF0\x9F\x98\x80) has no form in code page "
            "437; shown as \"?\"\n"
            "ch.txt: 1 warning (1 character shown as \"?\")\n");
}

// However many warnings an input brings, the first are listed and all are counted.
TEST(ChapterText, WarningsBeyondTheListedAreCounted) {
  const std::string warnings =
      WarningsOf("Title: T\n" + std::string(Diagnostics::kListed + 5, '\0'));
  EXPECT_NE(warnings.find("ch.txt:2:100000: warning: character U+0000 has no form in code page "
                          "437; shown as \"?\"\n"
                          "lumeno-publish: 5 more warnings not listed; the counts below hold them "
                          "all\n"
                          "ch.txt: 100005 warnings (100005 characters shown as \"?\")\n"),
            std::string::npos)
      << warnings.substr(warnings.size() - 300);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 100'002);
}

TEST(ChapterText, EmptyChaptersAndLongTitlesAreWarnings) {
  for (const char* text : {"", "Title: Only a title\n\n\n", "\n \n\f\n"}) {
    const ChapterText chapter = ParseText(text);
    ASSERT_EQ(chapter.pages.size(), 1u) << text;
    EXPECT_TRUE(chapter.pages[0].lines.empty());
  }
  EXPECT_EQ(ParseText("Title: " + std::string(55, 't') + "\ntext\n").title, std::string(54, 't'));
  EXPECT_NE(WarningsOf("Title: " + std::string(55, 't') + "\ntext\n")
                .find("ch.txt:1:62: warning: the title has 55 characters"),
            std::string::npos);
}

TEST(ChapterText, RefusesMoreThan32767Pages) {
  std::string text;
  for (int i = 0; i < 32768; ++i) text += "x\f";
  EXPECT_EQ(ErrorOf(text), "ch.txt: has 32768 pages; a chapter holds at most 32767");
  text.resize(text.size() - 2);
  EXPECT_EQ(ParseText(text).pages.size(), 32767u);

  // Blank lines at the end are no pages, however many; text after them counts them all.
  const std::string blanks(18 * 32'768, '\n');
  EXPECT_EQ(Parse("x\n" + blanks), (std::vector<std::string>{"x"}));
  EXPECT_EQ(ErrorOf("x\n" + blanks + "y\n"),
            "ch.txt: has 32769 pages; a chapter holds at most 32767");
  std::string breaks = "Title: T\nLayout: fixed\n";
  for (int i = 0; i < 32767; ++i) breaks += "\f\n";
  EXPECT_EQ(ErrorOf(breaks), "ch.txt: has 32768 pages; a chapter holds at most 32767");
}

// A letter with any number of marks: the first compose with it, the rest are dropped.
TEST(ChapterText, LongRunsOfMarksAreDropped) {
  std::string marks = "Title: T\na";
  for (int i = 0; i < 100'000; ++i) marks += "\u0301\u0323";
  const std::string warnings = WarningsOf(marks + " b\n");
  EXPECT_TRUE(warnings.ends_with("ch.txt: 199999 warnings (199999 marks dropped)\n"))
      << warnings.substr(warnings.size() - 200);
  EXPECT_EQ(Parse(marks + " b\n"), (std::vector<std::string>{"a b"}));
}

}  // namespace
}  // namespace lumeno::publish
