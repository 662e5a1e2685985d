#include "publish/chapter_text.h"

#include <gtest/gtest.h>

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

std::vector<std::string> Parse(std::string_view text, bool replace = false) {
  return Flatten(ParseChapter("ch.txt", text, replace));
}

std::string ErrorOf(std::string_view text) {
  try {
    ParseChapter("ch.txt", text, false);
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

TEST(ChapterText, TitleLineAndTheBlankLinesAfterIt) {
  const ChapterText chapter = ParseChapter("ch.txt", "Title:  The Start \n\n\nText.\n", false);
  EXPECT_EQ(chapter.title, "The Start");
  EXPECT_EQ(Flatten(chapter), (std::vector<std::string>{"Text."}));
  EXPECT_EQ(ParseChapter("ch.txt", "No title here.\n", false).title, "");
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
  const std::string wide = " " + std::string(60, 'x');
  EXPECT_EQ(ErrorOf("ok\n" + wide + "\n"),
            "ch.txt:2: preformatted line is 61 columns wide; at most 60 fit");
  EXPECT_EQ(Parse(" " + std::string(59, 'x') + "\n").front().size(), 60u);
}

TEST(ChapterText, PagesOfEighteenLinesAndFormFeeds) {
  std::string text;
  for (int i = 1; i <= 19; ++i) text += " line " + std::to_string(i) + "\n";
  const ChapterText chapter = ParseChapter("ch.txt", text, false);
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

TEST(ChapterText, CharactersWithoutAGlyphAreErrorsOrReplaced) {
  EXPECT_EQ(ErrorOf("fine\nsmile \xF0\x9F\x98\x80\n"),
            "ch.txt:2: character U+1F600 (\xF0\x9F\x98\x80) cannot be shown in code page 437 "
            "(--replace puts '?' in its place)");
  EXPECT_EQ(Parse("smile \xF0\x9F\x98\x80 \x1B\n", true), (std::vector<std::string>{"smile ? ?"}));
  EXPECT_NE(ErrorOf("escape \x1B[2J\n"), "");  // controls never reach a page raw
  EXPECT_EQ(ErrorOf("ok\nbad \xC3\x28\n"), "ch.txt:2: not valid UTF-8");
  EXPECT_EQ(ErrorOf("\xED\xA0\x80\n"), "ch.txt:1: not valid UTF-8");  // a surrogate
  EXPECT_EQ(ErrorOf("\xC0\xAF\n"), "ch.txt:1: not valid UTF-8");      // overlong
}

TEST(ChapterText, RefusesEmptyChaptersAndLongTitles) {
  EXPECT_EQ(ErrorOf(""), "ch.txt: has no text");
  EXPECT_EQ(ErrorOf("Title: Only a title\n\n\n"), "ch.txt: has no text");
  EXPECT_EQ(ErrorOf("\n \n\f\n"), "ch.txt: has no text");
  EXPECT_EQ(ErrorOf("Title: " + std::string(55, 't') + "\ntext\n"),
            "ch.txt:1: the title has 55 characters; at most 54 fit");
}

TEST(ChapterText, RefusesMoreThan32767Pages) {
  std::string text;
  for (int i = 0; i < 32768; ++i) text += "x\f";
  EXPECT_EQ(ErrorOf(text), "ch.txt: has 32768 pages; a chapter holds at most 32767");
  text.resize(text.size() - 2);
  EXPECT_EQ(ParseChapter("ch.txt", text, false).pages.size(), 32767u);
}

}  // namespace
}  // namespace lumeno::publish
