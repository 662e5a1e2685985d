/*
 * Runs small texts through ParseChapter and ParseChapters and compares the pages, warnings and
 * errors with literal results. The helpers build on each other: one parses with a fixed source,
 * others drop the diagnostics, flatten the pages into one list of lines, or return the printed
 * warnings or the error text. Expected page lines are code page 437 bytes, so a "\x82" in them is
 * one column, while the inputs are UTF-8. The reflow tests wrap one shared sentence at a chosen
 * indent and margin and put it around the block under test, because the layout of a block depends
 * on the text around it. The last test reads sample files from a directory and compares them with
 * their own source lines.
 */
#include "publish/read/chapter_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/work_dir.h"
#include "publish/chars/cp437_text.h"

namespace lumeno::publish {
namespace {

// All lines of all pages, with "--" between pages.
std::vector<std::string> Flatten(const ChapterText& chapter) {
  // An empty page adds no line of its own, so it shows as two separators in a row, and a chapter
  // of one empty page gives an empty list. Tests that have to tell no pages from one empty page
  // look at the pages themselves.
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
    if (p > 0) lines.emplace_back("--");
    for (const auto& line : chapter.pages[p].lines) lines.push_back(line);
  }
  return lines;
}

// The first string of the source is the name that warnings and errors begin with; the second is
// the title a chapter gets when its text has no "Title:" line. The expected messages below depend
// on both.
ChapterText ParseWith(std::string_view text, Diagnostics& diagnostics) {
  return ParseChapter({"ch.txt", "ch"}, text, diagnostics);
}

// Drops the warnings, so a test that uses this proves nothing about them; those go through
// WarningsOf with the same text.
ChapterText ParseText(std::string_view text) {
  Diagnostics ignored;
  return ParseWith(text, ignored);
}

std::vector<std::string> Parse(std::string_view text) {
  return Flatten(ParseText(text));
}

// Every warning as the publisher prints it.
std::string WarningsOf(std::string_view text) {
  // A fresh collector for each call keeps counts from one text out of the summary of the next.
  // Text that brings no warning gives an empty string.
  Diagnostics diagnostics;
  ParseWith(text, diagnostics);
  std::ostringstream out;
  diagnostics.Print(out, false);
  return out.str();
}

// Catches InputError and nothing else, so another exception still fails the test. An empty result
// means that the text was accepted.
std::string ErrorOf(std::string_view text) {
  try {
    ParseText(text);
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

// The title loses the blanks around it, and the blank lines between it and the text make no page
// lines. "Title:" counts on the first line; further down it is prose and joins the paragraph
// before it.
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
  // 55 letters, a blank and 4 letters make 60, the widest line that still fits. One more "b" makes
  // 61, so the whole last word moves down instead of being cut.
  const std::string sixty = std::string(55, 'a') + " bbbb";  // exactly 60 columns
  EXPECT_EQ(Parse(sixty + "\n"), (std::vector<std::string>{sixty}));
  EXPECT_EQ(Parse(sixty + "b\n"), (std::vector<std::string>{std::string(55, 'a'), "bbbbb"}));
  // The tab makes the last line an indented one, which starts a line instead of joining the
  // paragraph, and it becomes blanks up to column 8.
  EXPECT_EQ(Parse("one\ntwo three\n\tfour\n"),
            (std::vector<std::string>{"one two three", "        four"}));  // last one on its own
  EXPECT_EQ(Parse("joined\nlines\n"), (std::vector<std::string>{"joined lines"}));
}

TEST(ChapterText, LongWordsAreCut) {
  // 130 letters are two full lines of 60 and a rest of 10. The long word starts on a fresh line,
  // leaving "go" alone, and the rest of 10 stays open so that "end" follows it.
  const std::string word(130, 'w');
  EXPECT_EQ(Parse("go " + word + " end\n"),
            (std::vector<std::string>{"go", std::string(60, 'w'), std::string(60, 'w'),
                                      std::string(10, 'w') + " end"}));
}

TEST(ChapterText, BlankLinesStayAndTrailingOnesGo) {
  // Two blank lines in the middle stay two, while those after the last text vanish. The next check
  // has the same rule hold for CR LF endings, where a line holding just a CR has to count as
  // blank.
  EXPECT_EQ(Parse("a\n\n\nb\n\n\n"), (std::vector<std::string>{"a", "", "", "b"}));
  EXPECT_EQ(Parse("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(ChapterText, PreformattedLinesAreKeptAsTheyAre) {
  // Blanks inside a line stay and those at its end go. A tab runs to the next multiple of 8: "z"
  // lands after 8 blanks, and the second tab fills 7 more so that "a" stands after 16 columns.
  EXPECT_EQ(Parse("  x  y   \n\tz\ta\n"),
            (std::vector<std::string>{"  x  y", "        z       a"}));
  // One blank and 59 letters are exactly 60 columns, so nothing is cut.
  EXPECT_EQ(Parse(" " + std::string(59, 'x') + "\n").front().size(), 60u);
}

// The first part of the sample line is 59 columns wide and three blanks follow, so "lambda" starts
// at column 63 of 71. That is the column the warning names, and the line breaks there without
// leaving blanks at the end of the first part.
TEST(ChapterText, WideLaidOutLinesWrapKeepingTheirIndent) {
  // The gap before "lambda" lays the line out.
  const std::string words =
      "   alpha beta gamma delta epsilon zeta eta theta iota kappa   lambda mu";
  // The rest of the line goes on marked, so that it reads as no line of its own.
  EXPECT_EQ(Parse("Title: T\n" + words + "\n"),
            (std::vector<std::string>{"   alpha beta gamma delta epsilon zeta eta theta iota kappa",
                                      "   \xAF lambda mu"}));
  // The 65 stars with their indent are 67 columns; 58 of them fit and the other 7 are dropped
  // instead of going on to a second line.
  EXPECT_EQ(Parse("  " + std::string(65, '*') + "\n"),
            (std::vector<std::string>{"  " + std::string(58, '*')}));  // a rule is cut
  // The same warning on two lines is merged into one message with a count and both places, while
  // the summary still counts two warnings.
  EXPECT_EQ(WarningsOf("Title: T\nok\n" + words + "\n" + words + "\n"),
            "ch.txt:3:63: warning: laid-out line is 71 columns wide; wrapped at 60 (2 times, at "
            "3:63, 4:63)\n"
            "ch.txt: 2 warnings (2 lines wrapped)\n");
  // An indent wider than the page stops at 40 columns, so that text fits beside it.
  EXPECT_EQ(Parse(std::string(70, ' ') + "x\n"),
            (std::vector<std::string>{std::string(40, ' ') + "x"}));
  // Nine tabs are 72 columns of indent, held at 40 as the 70 blanks are. The blank between the
  // words stays.
  EXPECT_EQ(Parse(std::string(9, '\t') + "x yz\n"),
            (std::vector<std::string>{std::string(40, ' ') + "x yz"}));
}

// A line of a megabyte is cut and wrapped as a short one is, however long it is.
TEST(ChapterText, MegabyteLinesComeOutAsShortOnes) {
  // 60 * 20,000 + 7 letters give 20,000 full lines and one of 7. The text has no newline at its
  // end, so this also covers a last line that is not closed.
  const std::vector<std::string> word = Parse("Title: T\n" + std::string(60 * 20'000 + 7, 'w'));
  std::vector<std::string> cut;
  for (const std::string& line : word) {
    // At 18 lines a page the result spans many pages, so the separators have to go before lines
    // are counted.
    if (line != "--") cut.push_back(line);
  }
  ASSERT_EQ(cut.size(), 20'001u);
  EXPECT_EQ(cut.front(), std::string(60, 'w'));
  EXPECT_EQ(cut.back(), std::string(7, 'w'));

  std::string words = "  ";
  // A million bytes in one line with an indent of two. At most 11 words fit on a page line: 2 + 11
  // * 5 - 1 = 56 columns, and a twelfth would make 61.
  for (int i = 0; i < 200'000; ++i) words += "abcd ";
  Diagnostics diagnostics;
  const ChapterText chapter = ParseWith("Title: T\n" + words + "\n", diagnostics);
  std::size_t seen = 0;
  for (const auto& page : chapter.pages) {
    for (const std::string& line : page.lines) {
      EXPECT_LE(line.size(), 60u);
      EXPECT_TRUE(line.starts_with("  abcd")) << line;
      // Steps on by the length of the word after each hit. Together with the total below it shows
      // that no word was lost, doubled or split where the line was broken.
      for (std::size_t at = 0; (at = line.find("abcd", at)) != std::string::npos; at += 4) ++seen;
    }
  }
  EXPECT_EQ(seen, 200'000u);
  std::ostringstream printed;
  diagnostics.Print(printed, false);
  EXPECT_EQ(printed.str(), "");  // prose that fills its lines is no warning
}

// A long line is converted a piece at a time: letters and their marks, and words of other
// scripts, that straddle two pieces come out as they do in a short line.
TEST(ChapterText, LinesLongerThanAPieceConvertAsShortOnes) {
  std::string accents = "Title: T\n";
  // Each pair composes to one letter that is one byte on the page, so 20,000 code points become
  // 10,000 columns: 166 lines of 60 and one of 40, hence 167.
  for (int i = 0; i < 10'000; ++i) accents += "e\xCC\x81";  // e, U+0301: 3 bytes
  Diagnostics diagnostics;
  std::vector<std::string> lines = Flatten(ParseWith(accents, diagnostics));
  std::erase(lines, "--");
  ASSERT_EQ(lines.size(), 167u);
  // A pair pulled apart at the edge of a piece would give a plain "e" and a lost accent, and the
  // line holding it would not equal sixty \x82 bytes.
  EXPECT_TRUE(std::all_of(lines.begin(), lines.end() - 1,
                          [](const std::string& line) { return line == std::string(60, '\x82'); }));
  EXPECT_EQ(lines.back(), std::string(40, '\x82'));
  std::ostringstream printed;
  diagnostics.Print(printed, false);
  // The length in the warning is counted after composing: 10,000 characters, not the 20,000 code
  // points of the source.
  EXPECT_NE(printed.str().find("a word of 10000 characters is broken"), std::string::npos)
      << printed.str();

  std::vector<CharIssue> issues;
  // Converting the word by itself gives the form that every copy in the long line must have, so
  // the test holds whatever the romanisation is. The issues collected here are not looked at.
  const std::string beetle = ConvertText("\xD0\x96\xD1\x83\xD0\xBA", issues);  // Жук
  std::string words = "Title: T\n";
  for (int i = 0; i < 3'000; ++i) words += "\xD0\x96\xD1\x83\xD0\xBA ";
  std::size_t seen = 0;
  for (const std::string& line : Parse(words)) {
    if (line == "--") continue;
    EXPECT_LE(line.size(), 60u);
    // Splitting at blanks compares whole words. A word cut by a piece edge or a line break would
    // come out as two that match nothing.
    std::istringstream in(line);
    for (std::string word; in >> word; ++seen) ASSERT_EQ(word, beetle) << line;
  }
  EXPECT_EQ(seen, 3'000u);
}

// A number with blanks after it and nothing else is no list item, and ends.
TEST(ChapterText, ANumberAndBlanksAloneOnALine) {
  EXPECT_EQ(Parse("Title: T\n1    \n"), (std::vector<std::string>{"1"}));
}

TEST(ChapterText, LaidOutTextKeepsEveryLineAndPage) {
  // In fixed layout the blank line after the headers is kept, and a form feed right after another
  // leaves an empty page, seen as two separators together. The line break that follows a form feed
  // adds no blank line to the new page.
  EXPECT_EQ(Parse("Title: T\nLayout: fixed\n\n  one\ntwo\n\f\n\f\nthree\n"),
            (std::vector<std::string>{"", "  one", "two", "--", "--", "three"}));
  std::string full;
  for (int i = 0; i < 18; ++i) full += "l\n";
  // 18 lines fill a page exactly and the form feed comes right after them. It has to end that page
  // and not open an empty one, so there are two pages and not three.
  EXPECT_EQ(ParseText("Title: T\nLayout: fixed\n" + full + "\f\nnext\n").pages.size(), 2u);
  // Headers with no text after them still make one page, so a chapter is never without one.
  EXPECT_EQ(ParseText("Title: T\nLayout: fixed\n").pages.size(), 1u);
}

TEST(ChapterText, PagesOfEighteenLinesAndFormFeeds) {
  std::string text;
  // The leading blank keeps each line from joining the one before it. Nineteen lines then fill one
  // page of 18 and put a single line on the next.
  for (int i = 1; i <= 19; ++i) text += " line " + std::to_string(i) + "\n";
  const ChapterText chapter = ParseText(text);
  ASSERT_EQ(chapter.pages.size(), 2u);
  EXPECT_EQ(chapter.pages[0].lines.size(), 18u);
  EXPECT_EQ(chapter.pages[1].lines, (std::vector<std::string>{" line 19"}));

  EXPECT_EQ(Parse("one\n\fnew page\n"), (std::vector<std::string>{"one", "--", "new page"}));
  // A form feed in the middle of a line breaks the page there, and the text after it starts the
  // new page.
  EXPECT_EQ(Parse("before\fafter\n"), (std::vector<std::string>{"before", "--", "after"}));
  // Outside fixed layout, form feeds at the start, at the end or in a row add no pages, unlike in
  // the test before this one.
  EXPECT_EQ(Parse("\fstart\n\f\f\n"), (std::vector<std::string>{"start"}));  // no empty pages
}

TEST(ChapterText, ConvertsToCodePage437) {
  // Characters that code page 437 has come out as their single byte, the arrow as 0x1A, which is
  // in the control range but has a glyph there.
  EXPECT_EQ(Parse("caf\u00e9 \u2554\u2550\u2557 \u2192 \u00fc\n"),
            (std::vector<std::string>{"caf\x82 \xC9\xCD\xBB \x1A \x81"}));
  // A byte order mark at the start is dropped. Left in, it would come before the first word as a
  // character with no form on the page.
  EXPECT_EQ(Parse("\xEF\xBB\xBFwith a mark\n"), (std::vector<std::string>{"with a mark"}));
}

TEST(ChapterText, TypographicMarksBecomePlainAndTheRestQuestionMarks) {
  // Pairs of a source text and its page line. The no-break space becomes 0xFF, and that literal is
  // split in two because the "b" of "break" would otherwise be read as another hex digit of the
  // escape. In the last case the broken lead byte turns into "?" and the "(" after it survives, so
  // one bad byte does not swallow its neighbour.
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
  // Columns count characters, not bytes: the face at column 7 takes four bytes but one column, so
  // " and " covers 8 to 12 and the bad bytes stand at 13 and 14. Each invalid byte is counted by
  // itself.
  EXPECT_EQ(WarningsOf("Title: T\nfine\nsmile \xF0\x9F\x98\x80 and \xED\xA0\n"),
            "ch.txt:3:7: warning: character U+1F600 (\xF0\x9F\x98\x80) GRINNING FACE has no form "
            "in code page 437; shown as \"?\"\n"
            "ch.txt:3:13: warning: bytes that are not valid UTF-8 shown as \"?\", the first 0xED; "
            "if the file is in another encoding, name it with --encoding (2 times, at 3:13, 3:14)\n"
            "ch.txt: 3 warnings (1 character shown as \"?\", 2 invalid bytes)\n");
  // The line after the title is looked at for text first; its warnings still come once.
  EXPECT_EQ(WarningsOf("Title: T\nsmile \xF0\x9F\x98\x80\n"),
            "ch.txt:2:7: warning: character U+1F600 (\xF0\x9F\x98\x80) GRINNING FACE has no form "
            "in code page 437; shown as \"?\"\n"
            "ch.txt: 1 warning (1 character shown as \"?\")\n");
}

// However many warnings an input brings, one line tells each change with its first places;
// with every place listed, all are, as they come.
TEST(ChapterText, EveryPlaceIsCountedAndWithVerboseListed) {
  // Five more than twice the window, so the count runs well past the places that are kept. The
  // expected 20005 follows from a window of 10,000; a change to that constant changes the literals
  // below.
  const std::size_t count = 2 * Diagnostics::kWindow + 5;
  // The text holds real zero bytes. It keeps its length as a std::string and a string_view, where
  // a plain C string would end at the first one.
  const std::string text = "Title: T\n" + std::string(count, '\0');
  // A line of nothing but signs is laid out, and wrapped.
  EXPECT_EQ(WarningsOf(text),
            "ch.txt:2:1: warning: character U+0000 has no form in code page 437; shown as "
            "\"?\" (20005 times, the first at 2:1, 2:2, 2:3, 2:4, 2:5)\n"
            "ch.txt:2:61: warning: laid-out line is 20005 columns wide; wrapped at 60\n"
            "ch.txt: 20006 warnings (20005 characters shown as \"?\", 1 line wrapped)\n");
  std::ostringstream out;
  // Made with a listing, the collector reports each place instead of merging them. The listing and
  // the later Print write to the same stream, so one string holds the places and, at its end, the
  // total.
  Diagnostics everyPlace(Listing{out, false});
  ParseWith(text, everyPlace);
  everyPlace.Print(out, false);
  const std::string warnings = out.str();
  EXPECT_TRUE(warnings.starts_with(
      "ch.txt:2:1: warning: character U+0000 has no form in code page 437; shown as \"?\"\n"
      "ch.txt:2:2: warning: character U+0000 has no form in code page 437; shown as \"?\"\n"));
  EXPECT_NE(warnings.find("ch.txt:2:20005: warning: character U+0000 has no form in code page "
                          "437; shown as \"?\"\n"),
            std::string::npos);
  EXPECT_NE(warnings.find("ch.txt:2:61: warning: laid-out line is 20005 columns wide"),
            std::string::npos);
  EXPECT_TRUE(warnings.ends_with(
      "ch.txt: 20006 warnings (20005 characters shown as \"?\", 1 line wrapped)\n"));
  // One line for each of the 20,006 warnings, 20,005 signs and one wrap, and one for the total.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 20'007);
}

TEST(ChapterText, EmptyChaptersAndLongTitlesAreWarnings) {
  // No bytes, a title with blank lines, and nothing but blanks and a form feed: each still gives
  // one page, and that page has no lines.
  for (const char* text : {"", "Title: Only a title\n\n\n", "\n \n\f\n"}) {
    const ChapterText chapter = ParseText(text);
    ASSERT_EQ(chapter.pages.size(), 1u) << text;
    EXPECT_TRUE(chapter.pages[0].lines.empty());
  }
  EXPECT_EQ(ParseText("Title: " + std::string(55, 't') + "\ntext\n").title, std::string(54, 't'));
  // "Title: " takes 7 columns, so the 55 letters stand in columns 8 to 62. The warning points at
  // column 62, the first letter beyond the 54 that are kept.
  EXPECT_NE(WarningsOf("Title: " + std::string(55, 't') + "\ntext\n")
                .find("ch.txt:1:62: warning: the title has 55 characters"),
            std::string::npos);
}

TEST(ChapterText, RefusesMoreThan32767Pages) {
  std::string text;
  // Every "x" is a page and the form feed after the last one adds none, so this is 32,768 pages,
  // one too many.
  for (int i = 0; i < 32768; ++i) text += "x\f";
  EXPECT_EQ(ErrorOf(text), "ch.txt: has 32768 pages; a chapter holds at most 32767");
  // Takes off one "x" and its form feed, which leaves exactly the largest number allowed.
  text.resize(text.size() - 2);
  EXPECT_EQ(ParseText(text).pages.size(), 32767u);

  // Blank lines at the end are no pages, however many; text after them counts them all.
  const std::string blanks(18 * 32'768, '\n');
  EXPECT_EQ(Parse("x\n" + blanks), (std::vector<std::string>{"x"}));
  // "x" and the blank lines are 18 * 32,768 + 1 lines, which fill 32,768 pages and start another,
  // where "y" lands on the second line. So the error names 32,769.
  EXPECT_EQ(ErrorOf("x\n" + blanks + "y\n"),
            "ch.txt: has 32769 pages; a chapter holds at most 32767");
  // In fixed layout empty pages count, so 32,767 form feeds make 32,768 pages without any text.
  std::string breaks = "Title: T\nLayout: fixed\n";
  for (int i = 0; i < 32767; ++i) breaks += "\f\n";
  EXPECT_EQ(ErrorOf(breaks), "ch.txt: has 32768 pages; a chapter holds at most 32767");
}

// One file split into more chapters than a book holds is refused, naming the file, whether
// it is text split at form feeds or Markdown at headings.
TEST(ChapterText, RefusesMoreThan32767Chapters) {
  std::string text;
  std::string markdown;
  for (int i = 0; i < 32768; ++i) {
    text += "x\f";
    markdown += "# h\n";
  }
  // Does for ParseChapters what ErrorOf does for ParseChapter: the text of the InputError, or an
  // empty string when the source is accepted.
  const auto error = [](const ChapterSource& source, const std::string& contents) {
    Diagnostics diagnostics;
    try {
      ParseChapters(source, contents, diagnostics);
    } catch (const InputError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(error({"ch.txt", "ch", TextFormat::kPlain, 1}, text),
            "ch.txt: makes more than 32767 chapters");
  EXPECT_EQ(error({"ch.md", "ch", TextFormat::kMarkdown, 1}, markdown),
            "ch.md: makes more than 32767 chapters");
  // "# h" and its newline are four bytes, so this removes one heading and leaves the largest
  // number of chapters that passes.
  markdown.resize(markdown.size() - 4);
  Diagnostics diagnostics;
  EXPECT_EQ(ParseChapters({"ch.md", "ch", TextFormat::kMarkdown, 1}, markdown, diagnostics).size(),
            32767u);
}

// A letter with any number of marks: the first compose with it, the rest are dropped.
TEST(ChapterText, LongRunsOfMarksAreDropped) {
  // 200,000 marks follow the "a". One goes into the letter and the other 199,999 are reported as
  // dropped; the page then shows a plain "a", because the composed letter has no form in the code
  // page.
  std::string marks = "Title: T\na";
  for (int i = 0; i < 100'000; ++i) marks += "\u0301\u0323";
  const std::string warnings = WarningsOf(marks + " b\n");
  EXPECT_TRUE(warnings.ends_with("ch.txt: 199999 warnings (199999 marks dropped)\n"))
      << warnings.substr(warnings.size() - 200);
  EXPECT_EQ(Parse(marks + " b\n"), (std::vector<std::string>{"a b"}));
}

}  // namespace
}  // namespace lumeno::publish

namespace lumeno::publish {
namespace {

// A paragraph of prose hard-wrapped at `margin` columns after `indent` blanks.
std::string Wrapped(std::string_view words, std::size_t indent, std::size_t margin) {
  // Fills lines greedily. A line longer than its indent already holds a word, and that test
  // decides both whether a blank goes before the next word and whether the line may be closed.
  std::string out;
  std::string line(indent, ' ');
  std::size_t start = 0;
  while (start < words.size()) {
    std::size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    const std::string_view word = words.substr(start, end - start);
    // The 1 is the blank before the word. The first word on a line is taken without a check, so a
    // word wider than the margin stands alone and no empty line comes out. With an indent of 6 and
    // a margin of 76, a line has 70 columns of text.
    if (line.size() > indent && line.size() + 1 + word.size() > margin) {
      out += line + "\n";
      line.assign(indent, ' ');
    }
    if (line.size() > indent) line += ' ';
    line += word;
    start = end + 1;
  }
  return out + line + "\n";
}

// One sentence without line breaks, so a test can wrap it at any margin and still know its four
// lines at the width of the page.
constexpr std::string_view kProse =
    "The licence applies to every program or other work which contains a notice placed by "
    "the copyright holder saying it may be distributed under the terms of this licence, "
    "and the word program below refers to any such program or work.";

TEST(ChapterReflow, HardWrappedParagraphsFillThePageTakingOffTheCommonIndent) {
  // The indents are 6, 6 and 10. The common 6 goes, which leaves the third paragraph 4, and its
  // first line is then 4 + 56 = 60 columns, just filling the page.
  const std::string text = "Title: T\n" + Wrapped(kProse, 6, 76) + "\n" + Wrapped(kProse, 6, 76) +
                           "\n" + Wrapped(kProse, 10, 76);
  const std::vector<std::string> lines = Parse(text);
  const std::vector<std::string> paragraph = {
      "The licence applies to every program or other work which",
      "contains a notice placed by the copyright holder saying it",
      "may be distributed under the terms of this licence, and the",
      "word program below refers to any such program or work."};
  // Two paragraphs of four lines with a blank line after each put the third at index 10. With four
  // lines or more of its own the result has at least 14, which makes the fixed indexes below
  // valid.
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), paragraph);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 9), paragraph);
  // The indent beyond the common one stays the paragraph's own.
  EXPECT_EQ(lines[10], "    The licence applies to every program or other work which");
  for (std::size_t k = 10; k < lines.size(); ++k) EXPECT_TRUE(lines[k].starts_with("    "));
}

TEST(ChapterReflow, WhatIsLaidOutStaysAsItIs) {
  // Around a hard-wrapped paragraph (so that the text counts as wrapped at 76 columns).
  const std::string prose = Wrapped(kProse, 4, 76) + "\n";
  // Each block is indented by 4 as the prose is, and the kept lines are written without it,
  // because the common indent comes off laid-out lines too. The lines are short enough to share
  // one page line, so a block taken for prose would be joined and its first kept line not found.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> kept;
  } cases[] = {
      {"a table",
       "    Option     Meaning\n    -a         all of them\n",
       {"Option     Meaning", "-a         all of them"}},
      {"a rule under a heading", "    Heading\n    =======\n", {"Heading", "======="}},
      {"verse",
       "    Roses are red,\n    violets are blue;\n",
       {"Roses are red,", "violets are blue;"}},
      {"code",
       "    if (x == 1) { y(); }\n    return z[0];\n",
       {"if (x == 1) { y(); }", "return z[0];"}},
      {"a list", "    - one thing\n    - another thing\n", {"- one thing", "- another thing"}},
  };
  for (const auto& c : cases) {
    // Prose stands on both sides, so the block is neither the first nor the last thing in the
    // text.
    const std::vector<std::string> lines = Parse("Title: T\n" + prose + c.text + "\n" + prose);
    const auto at = std::find(lines.begin(), lines.end(), c.kept.front());
    ASSERT_NE(at, lines.end()) << c.name;
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(c.kept.size())), c.kept)
        << c.name;
  }
}

TEST(ChapterReflow, ListItemsAndTaggedParagraphsHangAndManHyphensJoin) {
  // Three ways to go on with a line. The list item hangs by the 3 columns of "1. ", the option by
  // the 7 columns of its tag and gap, and the word broken at U+2010 is put together without the
  // hyphen, while the ordinary hyphens of "--sort" stay.
  const std::string text =
      "Title: T\n" + Wrapped(kProse, 7, 78) +
      "\n"
      "       1. The first item of a list that is long enough to be wrapped by its\n"
      "          author at the margin of the text.\n"
      "\n"
      "       -c     with -lt: sort by, and show, ctime (time of last modification of\n"
      "              file status information); with -l: show ctime and sort\n"
      "\n"
      "       Sort entries alphabetically if none of the options nor --sort is speci\u2010\n"
      "       fied, as is the default.\n";
  const std::vector<std::string> lines = Parse(text);
  // Returns up to three lines from the first that begins with the given text. The blank line after
  // a two-line item is compared as well, which shows that the item ended there.
  const auto from = [&](std::string_view start) {
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.starts_with(start); });
    EXPECT_NE(at, lines.end()) << start;
    return std::vector<std::string>(at, std::min(lines.end(), at + 3));
  };
  EXPECT_EQ(from("1. "),
            (std::vector<std::string>{"1. The first item of a list that is long enough to be",
                                      "   wrapped by its author at the margin of the text.", ""}));
  EXPECT_EQ(from("-c "),
            (std::vector<std::string>{"-c     with -lt: sort by, and show, ctime (time of last",
                                      "       modification of file status information); with -l:",
                                      "       show ctime and sort"}));
  EXPECT_EQ(from("Sort "),
            (std::vector<std::string>{"Sort entries alphabetically if none of the options nor",
                                      "--sort is specified, as is the default."}));
}

// The wrapped lines of "b)" start under its marker in the source but come out under its text, 4 +
// 3 = 7 columns in. "7." starts a source line in the middle of a sentence, so it has to join
// "section" before it, and the two blanks after it shrink to one.
TEST(ChapterReflow, MarkersInsideWrappedSentencesAreNoListItems) {
  // As a licence wraps its items: the lines under the marker, "(1)" and "7." mid-sentence.
  const std::string text =
      "Title: T\n" + Wrapped(kProse, 0, 76) +
      "\n"
      "  Developers that use the licence protect your rights with two steps:\n"
      "(1) assert copyright on the software, and (2) offer you this licence.\n"
      "\n"
      "    b) The work must carry prominent notices stating that it is\n"
      "    released under this licence and any conditions added under section\n"
      "    7.  This requirement modifies the requirement in section 4.\n"
      "\n"
      "    c) The next item.\n";
  const std::vector<std::string> lines = Parse(text);
  const auto at = std::find(lines.begin(), lines.end(),
                            "  Developers that use the licence protect your rights with");
  ASSERT_NE(at, lines.end());
  // These ten lines run from the first paragraph to the end of the text, so an extra item or blank
  // line would shift the rest and fail the comparison.
  EXPECT_EQ(std::vector<std::string>(at, at + 10),
            (std::vector<std::string>{
                "  Developers that use the licence protect your rights with",
                "two steps: (1) assert copyright on the software, and (2)",
                "offer you this licence.",
                "",
                "    b) The work must carry prominent notices stating that it",
                "       is released under this licence and any conditions",
                "       added under section 7. This requirement modifies the",
                "       requirement in section 4.",
                "",
                "    c) The next item.",
            }));
}

// A change log of a few releases: entries of a line each, and one wrapped entry each.
std::string ChangeLog() {
  // Builds three releases, numbered from 3 down to 1, each with a heading, one wrapped entry, a
  // sub-entry and a run of one-line entries. Lines that end short are then the usual case, and the
  // wrapped entry still has to be told from them and reflowed.
  std::string log;
  for (int release = 3; release > 0; --release) {
    std::string entry = Wrapped(kProse, 4, 76);
    // Puts the bullet in the place of the four blanks of indent, so the text of the first line
    // stays in the column of the lines below it.
    entry.replace(0, 4, "  * ");
    log += "pkg (1." + std::to_string(release) + ") unstable; urgency=medium\n\n" + entry +
           "    - Suggest using the firmware section in the update for all of them\n"
           "  * Other regressions fixed:\n";
    for (int k = 0; k < 6; ++k)
      log += "  * Translation update (Closes: #10" + std::to_string(k) + ")\n";
    log += "\n -- A. Maintainer <a@example.org>  Thu, 25 May 2023 16:11:37 +0200\n\n";
  }
  return log;
}

// Each block laid out by its own shape, in texts as licences, man pages and READMEs have
// them: the lines kept, or joined into one paragraph.
TEST(ChapterReflow, BlocksByTheirOwnShape) {
  // Prose at the first column, as in a licence, and below it prose at indent 7, as in a man page.
  // The cases set one or the other around a block so that the text as a whole counts as wrapped by
  // its author.
  const std::string prose0 = Wrapped(kProse, 0, 72) + "\n";
  const std::string prose7 = Wrapped(kProse, 7, 78) + "\n";
  // Each case gives a text and the lines expected from its first kept line on. An example is the
  // option "-i": without the common indent of 7 it is 61 columns wide, one too many, so
  // "interactive." moves down to column 7 under the description. "RANDOM" fills the tag so far
  // that one blank is left, and its description still hangs at the same column.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a shell example beside one long line",
       Wrapped(kProse, 0, 58) + "\n  cc -O2 -Wall -o viewer main.c page.c screen.c keys.c\n" +
           "  strip viewer\n\nOne line of prose that is longer than the page, as one line " +
           "may be.\n",
       {"  cc -O2 -Wall -o viewer main.c page.c screen.c keys.c", "  strip viewer"}},
      {"commands going on after a backslash",
       prose0 + " $ lumeno-publish --title \"My First Book\" --id MFB1 \\\n" +
           "     --copyright \"(c) 2026 A. Writer\" --special -C=c.txt \\\n" +
           "     01-start.txt 02-more.txt\n\n" + prose0,
       {" $ lumeno-publish --title \"My First Book\" --id MFB1 \\",
        "     --copyright \"(c) 2026 A. Writer\" --special -C=c.txt \\",
        "     01-start.txt 02-more.txt"}},
      {"the usual bullets",
       prose0 + "\u25BA One rule that is long enough to go on to a second line of its own at\n" +
           "  the margin.\n\u25BA Another.\n\u2013 A dash.\n\u25A0 A square.\n\u25E6 A ring.\n\n" +
           prose0,
       {"\x10 One rule that is long enough to go on to a second line of",
        "  its own at the margin.", "\x10 Another.", "- A dash.", "\xFE A square.", "o A ring."}},
      {"an option whose description starts on its justified line",
       prose7 +
           "       -H     Do not follow symbolic links, except while processing  the  com\u2010\n" +
           "              mand  line  arguments.  When find examines or prints information\n" +
           "              about files.\n\n" + prose7,
       {"-H     Do not follow symbolic links, except while processing",
        "       the command line arguments. When find examines or",
        "       prints information about files.", ""}},
      {"a numbered paragraph with a hanging first line",
       prose0 + "  0. This License Agreement applies to any software library or other\n" +
           "program which contains a notice placed by the copyright holder or\n" +
           "other authorized party saying it may be distributed under the terms of\n" +
           "this Lesser General Public License.\n\n" + prose0,
       {"  0. This License Agreement applies to any software library",
        "or other program which contains a notice placed by the",
        "copyright holder or other authorized party saying it may be",
        "distributed under the terms of this Lesser General Public", "License.", ""}},
      {"a heading over its paragraph",
       Wrapped(kProse, 3, 76) + "\n   5. Works that do not meet our free software standards\n" +
           "      We acknowledge that some of our users require the use of works\n" +
           "      that do not conform to the Debian Free Software Guidelines.\n",
       {"5. Works that do not meet our free software standards",
        "   We acknowledge that some of our users require the use of"}},
      {"a sentence broken short",
       prose0 +
           "The default viewer is the one beside the tool for its own\nprocessor. A chapter\n" +
           "file without any text becomes one blank page, with a warning that says so.\n\n" +
           prose0,
       {"The default viewer is the one beside the tool for its own",
        "processor. A chapter file without any text becomes one blank",
        "page, with a warning that says so.", ""}},
      {"a man page's sections and subsections",
       "NAME\n       find - search for files in a directory hierarchy\n\nDESCRIPTION\n" + prose7 +
           "   Details\n" + prose7,
       {"find - search for files in a directory hierarchy", "", "DESCRIPTION",
        "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
        "The licence applies to every program or other work which"}},
      {"a change log's entries, most of them a line of their own",
       ChangeLog(),
       {"* The licence applies to every program or other work which",
        "  contains a notice placed by the copyright holder saying it",
        "  may be distributed under the terms of this licence, and",
        "  the word program below refers to any such program or work.",
        "  - Suggest using the firmware section in the update for all", "    of them",
        "* Other regressions fixed:"}},
      {"options described in one line too wide for the page",
       prose7 + "       -i     If the -i option is present, the shell is interactive.\n" +
           "       PWD    The current working directory as set by the cd command.\n" +
           "       RANDOM Each time this parameter is referenced, it expands to a random\n" +
           "              integer between 0 and 32767.\n\n" + prose7,
       {"-i     If the -i option is present, the shell is", "       interactive.",
        "PWD    The current working directory as set by the cd", "       command.",
        "RANDOM Each time this parameter is referenced, it expands to",
        "       a random integer between 0 and 32767.", ""}},
      {"a list's bullets under an item's full line",
       prose0 + " 5. After the switchboard has been updated, producers can be updated:\n" +
           "    * Remove the calls to the switchboard registration functions.\n" +
           "    * Change the dependency on the switchboard to a versioned one.\n\n" + prose0,
       {" 5. After the switchboard has been updated, producers can be", "    updated:",
        "    * Remove the calls to the switchboard registration", "      functions.",
        "    * Change the dependency on the switchboard to a", "      versioned one.", ""}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = Parse("Title: T\n" + c.text);
    // The block is found by its first expected line, so that line has to be one that the prose
    // before it does not produce.
    const auto at = std::find(lines.begin(), lines.end(), c.lines.front());
    ASSERT_NE(at, lines.end()) << c.name;
    // Compares as many lines as the case lists and no more. A case that ends with an empty string
    // also checks that its block stops there.
    EXPECT_EQ(std::vector<std::string>(
                  at, std::min(lines.end(), at + static_cast<std::ptrdiff_t>(c.lines.size()))),
              c.lines)
        << c.name;
  }
  // A heading at the first column gets a double line under it, one at indent 3 a single line, each
  // as long as the heading: 4 for "NAME", 7 for "Details". Both the smaller heading and the body
  // lose their indent, so the lines alone show the level.
  const std::vector<std::string> man =
      Parse("Title: T\nNAME\n       find\n\n   Details\n" + prose7);
  EXPECT_EQ(std::vector<std::string>(man.begin(), man.begin() + 7),
            (std::vector<std::string>{"NAME", "\xCD\xCD\xCD\xCD", "find", "", "Details",
                                      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                                      "The licence applies to every "
                                      "program or other work which"}));
}

// A box of 72 columns drawn with stars, as MPL-2.0 draws its notices, drawn again at the
// page's width with its text reflowed inside.
TEST(ChapterReflow, WideBoxesAreDrawnAgain) {
  const std::string stars(72, '*');
  // Pads the text to one column short of the width and closes it with a star, so the same call
  // draws the source at 72 and the expected box at 60. Text that is too long would be cut by the
  // resize.
  const auto side = [](std::string text, std::size_t width) {
    text.resize(width - 1, ' ');
    return text + "*";
  };
  // The heading and the dashes under it keep lines of their own while the two sentence lines are
  // joined and broken anew: "as is" no longer fits in 60 columns and moves down.
  const std::string text =
      Wrapped(kProse, 0, 72) + "\n" + stars + "\n" + side("*", 72) + "\n" +
      side("*  6. Disclaimer of Warranty", 72) + "\n" + side("*  -------------------------", 72) +
      "\n" + side("*  Covered Software is provided under this License on an \"as is\"", 72) + "\n" +
      side("*  basis, without warranty of any kind.", 72) + "\n" + stars + "\n";
  const std::vector<std::string> lines = Parse("Title: T\n" + text);
  // The source box has 72 stars on its edge, so a line of exactly 60 can be found only if the box
  // was drawn again.
  const auto at = std::find(lines.begin(), lines.end(), std::string(60, '*'));
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(
      std::vector<std::string>(at, std::min(lines.end(), at + 7)),
      (std::vector<std::string>{
          std::string(60, '*'), side("*", 60), side("*  6. Disclaimer of Warranty", 60),
          side("*  -------------------------", 60),
          side("*  Covered Software is provided under this License on an", 60),
          side("*  \"as is\" basis, without warranty of any kind.", 60), std::string(60, '*')}));
}

// A grid of box lines 72 columns wide, as a glossary's table is drawn, again at the page's
// width: each row's lines between two rules one row, its text wrapped in the narrower
// column.
TEST(ChapterReflow, WideGridsAreDrawnAgain) {
  // Pads by byte count, which equals columns because the cells are ASCII. A name may have at most
  // 21 bytes and a text 47, since the unsigned subtraction would wrap around beyond that.
  const auto row = [](std::string_view name, std::string_view text) {
    std::string line = "\u2502 " + std::string(name) + std::string(21 - name.size(), ' ');
    return line + "\u2502 " + std::string(text) + std::string(47 - text.size(), ' ') + "\u2502\n";
  };
  const auto ruled = [](std::string_view left, std::string_view middle, std::string_view right) {
    // U+2500 takes three bytes in UTF-8, so the rule is built by appending and not by a fill of
    // one char. 22 and 48 match a cell of 21 or 47 with the blank before it.
    std::string line(left);
    for (int k = 0; k < 22; ++k) line += "\u2500";
    line += middle;
    for (int k = 0; k < 48; ++k) line += "\u2500";
    return line + std::string(right) + "\n";
  };
  // The row with an empty name has no rule above it, so it goes on with the row of "SAIL at
  // Stanford". Its text is joined to that row's and wrapped again at 37 columns, which moves
  // "Laboratory" to the second line.
  const std::string text = Wrapped(kProse, 0, 72) + "\n" + ruled("\u250C", "\u252C", "\u2510") +
                           row("NRL", "Naval Research Laboratories") +
                           ruled("\u251C", "\u253C", "\u2524") +
                           row("SAIL at Stanford", "Stanford Artificial Intelligence Laboratory") +
                           row("", "(at Stanford University)") +
                           ruled("\u2514", "\u2534", "\u2518") + "\n" + Wrapped(kProse, 0, 72);
  const std::vector<std::string> lines = Parse("Title: T\n" + text);
  const auto at = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.starts_with("\xDA"); });
  ASSERT_NE(at, lines.end());
  // Columns of 16 and 37 between the sides: 60 columns.
  const auto side = [](std::string name, std::string cell) {
    // Three box lines, four blanks and the cells make 3 + 4 + 16 + 37 = 60. The 16 is the length
    // of "SAIL at Stanford", so the first column shrinks to its widest name and the second takes
    // what is left.
    name.resize(16, ' ');
    cell.resize(37, ' ');
    return "\xB3 " + name + " \xB3 " + cell + " \xB3";
  };
  // On the page a box line is one byte, so a plain fill works here. 18 and 39 are the cells with a
  // blank on either side.
  const auto rule = [](char left, char middle, char right) {
    return left + std::string(18, '\xC4') + middle + std::string(39, '\xC4') + right;
  };
  EXPECT_EQ(
      std::vector<std::string>(at, std::min(lines.end(), at + 7)),
      (std::vector<std::string>{
          rule('\xDA', '\xC2', '\xBF'), side("NRL", "Naval Research Laboratories"),
          rule('\xC3', '\xC5', '\xB4'),
          side("SAIL at Stanford", "Stanford Artificial Intelligence"),
          side("", "Laboratory (at Stanford University)"), rule('\xC0', '\xC1', '\xD9'), ""}));
  // Under a header's rule only, each line is a row of its own: the next line's first cell
  // is a name again.
  const std::vector<std::string> listed =
      Parse("Title: T\n" + Wrapped(kProse, 0, 72) + "\n" + ruled("\u250C", "\u252C", "\u2510") +
            row("Name", "What it is") + ruled("\u251C", "\u253C", "\u2524") +
            row("", "(none of the rows below)") + row("NRL", "Naval Research Laboratories") +
            row("NYU", "New York University") + ruled("\u2514", "\u2534", "\u2518"));
  const auto name = std::find_if(listed.begin(), listed.end(),
                                 [](const std::string& l) { return l.starts_with("\xB3 Name "); });
  ASSERT_NE(name, listed.end());
  // Steps over the header and the rule under it. The columns are as narrow as their contents, 4
  // for "Name" and 27 for the longest text, so the grid does not stretch to the page. The row with
  // an empty name stays apart from its neighbours.
  EXPECT_EQ(std::vector<std::string>(name + 2, std::min(listed.end(), name + 5)),
            (std::vector<std::string>{"\xB3      \xB3 (none of the rows below)    \xB3",
                                      "\xB3 NRL  \xB3 Naval Research Laboratories \xB3",
                                      "\xB3 NYU  \xB3 New York University         \xB3"}));
  // Drawn in ASCII, with "|" a sign in a grid of box lines, it is drawn with box lines too.
  const std::string ascii = "+------+" + std::string(64, '-') + "+\n";
  const std::vector<std::string> boxed =
      Parse("Title: T\n" + Wrapped(kProse, 0, 72) + "\n" + ascii + "| Sign | " +
            std::string("Name, as the usual readings say it, every one of them in turn") +
            "   |\n" + "+======+" + std::string(64, '=') + "+\n| |    | bar, or, pipe" +
            std::string(51, ' ') + "|\n" + ascii);
  const auto sign = std::find_if(boxed.begin(), boxed.end(),
                                 [](const std::string& l) { return l.starts_with("\xDA"); });
  ASSERT_NE(sign, boxed.end());
  // The first column holds "Sign", 4 wide, which leaves 60 - 3 - 4 - 4 = 49 for the text, and the
  // long heading wraps. The rule of "=" is drawn like the others, and the lone "|" in a cell stays
  // that sign instead of splitting the cell.
  EXPECT_EQ(std::vector<std::string>(sign + 1, std::min(boxed.end(), sign + 5)),
            (std::vector<std::string>{
                "\xB3 Sign \xB3 Name, as the usual readings say it, every one of  \xB3",
                "\xB3      \xB3 them in turn                                      \xB3",
                "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5" + std::string(51, '\xC4') + "\xB4",
                "\xB3 |    \xB3 bar, or, pipe                                     \xB3"}));
}

TEST(ChapterReflow, TextThatFitsThePageKeepsItsLines) {
  // Wrapped at 50, indented: as it was written. At the first column, lines join as before.
  const std::string narrow = Wrapped(kProse, 2, 50);
  // The break after "other" comes from the margin of 50. At 60 columns "work" would fit as well,
  // so this line shows that nothing was reflowed.
  EXPECT_EQ(Parse(narrow).front(), "  The licence applies to every program or other");
  EXPECT_EQ(Parse(Wrapped(kProse, 0, 50)).front(),
            "The licence applies to every program or other work which");
  // A line of prose wider than the page reflows under its own indent, with no warning.
  const std::string wide = "   " + std::string(kProse.substr(0, 100)) + "\n";
  // The first 56 characters and a blank go to the first line, which leaves 43 for this one. It
  // ends in a lone "h" because the sample is cut at 100 characters.
  EXPECT_EQ(Parse(wide)[1], "   contains a notice placed by the copyright h");
  EXPECT_EQ(WarningsOf(wide),
            "ch.txt: warning: no \"Title:\" line; the chapter is titled \"ch\"\n"
            "ch.txt: 1 warning (1 other)\n");
}

// In the column check, three Cyrillic letters and four blanks put "one" after 2 + 7 = 9 columns.
// "Shchit" takes six of those, so one blank is left, while "Zhuk" leaves three; both words after
// the gap start in the same column as before.
TEST(ChapterReflow, LongWordsBreakWithAWarningAndColumnsStayAfterTransliteration) {
  const std::string url = "https://example.com/" + std::string(50, 'a') + "/index.html";
  // The address has 20 + 50 + 11 = 81 characters. 60 go on the first line and 21 on the next,
  // where "now" still has room.
  EXPECT_EQ(Parse("Title: T\nsee " + url + " now\n"),
            (std::vector<std::string>{"see", "https://example.com/" + std::string(40, 'a'),
                                      std::string(10, 'a') + "/index.html now"}));
  // After "see " the word starts at column 5, so its first 60 characters end at column 64 and the
  // break, which the warning names, is at 65.
  EXPECT_NE(WarningsOf("Title: T\nsee " + url + "\n")
                .find("ch.txt:2:65: warning: a word of 81 characters is broken across lines"),
            std::string::npos);
  // The Latin letters take more room than the Cyrillic; the column after them stays.
  EXPECT_EQ(Parse("Title: T\n  \u0429\u0438\u0442    one\n  \u0416\u0443\u043a    two\n"),
            (std::vector<std::string>{"  Shchit one", "  Zhuk   two"}));
}

TEST(ChapterText, OtherScriptsAndSignsInLatinLetters) {
  // Han characters become words of their own, with blanks put between them and before Latin
  // letters that follow directly: two of them and "man" give "zhong wen man". The circumflex
  // letters are single bytes of the code page, such as \x96 and \x83. Signs that the code page
  // has, like the superscript two, keep their glyph.
  const struct {
    const char* text;
    const char* page;
  } cases[] = {
      {"\u0416\u0451\u043b\u0442\u044b\u0439 \u0449\u0438\u0442, "
       "\u0441\u044a\u0435\u0441\u0442\u044c",
       "Zh\x89ltyy shchit, s\"yest'"},
      {"\u041a\u0438\u0457\u0432 \u0423\u043a\u0440\u0430\u0457\u043d\u0430", "Kyyiv Ukrayina"},
      {"\u03b1\u03bb\u03c6\u03b1 \u03c0 r\u00b2", "alpha \xE3 r\xFD"},  // π alone keeps its glyph
      {"\u4e2d\u6587man\u547d\u4ee4\u3002\u300c\u5f15\u300d", "zhong wen man ming ling. \"yin\""},
      {"\u3053\u3093\u306b\u3061\u306f \ud55c\uad6d\uc5b4", "kon'nichiha hangug-eo"},
      // Kana in Hepburn, the length mark as a circumflex; kanji as Chinese, apart from kana.
      {"\u30e6\u30fc\u30b6\u30fc \u30b3\u30fc\u30d2\u30fc \u540d\u524d "
       "\u6771\u4eac\u30bf\u30ef\u30fc",
       "y\x96z\x83 k\x93h\x8C ming qian dong jing taw\x83"},
      // A word in capitals stays in capitals; one capital is a capital and its digraph.
      {"\u041e\u041f\u0418\u0421\u0410\u041d\u0418\u0415 "
       "\u041e\u043f\u0438\u0441\u0430\u043d\u0438\u0435 \u0429\u0438\u0442",
       "OPISANIYE Opisaniye Shchit"},
      {"\u00a9 \u00ae \u00d7 \u20ac \u0153 \u0141 \u2122 \u00f8", "(C) (R) x EUR oe L TM o"},
      {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
       "\u0dc3\u0dd4\u0db7",
       "mrhba bal'alm ???"},  // no romanisation of Sinhala in ICU: "?"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(std::string("Title: T\n") + c.text + "\n"), (std::vector<std::string>{c.page}))
        << c.text;
  }
  // One warning for the script, with the count of letters and of distinct ones.
  EXPECT_EQ(WarningsOf("Title: \u0429\u0438\u0442\n\u0416\u0443\u043a \u0416\n"),
            "ch.txt:1:8: warning: Cyrillic letters transliterated to Latin letters, the first "
            "U+0429 (\u0429) CYRILLIC CAPITAL LETTER SHCHA transliterated as \"SHCH\" (7 times, "
            "6 distinct, at 1:8, 2:1, 2:5)\n"
            "ch.txt: 7 warnings (7 characters transliterated)\n");
  // Each script gets a message of its own, placed at its first letter: the three Sinhala
  // characters take columns 1 to 3, and the Greek word starts at 5 after the blank. The vowel sign
  // in the Sinhala word counts as a letter like the others, so the total is 3 + 5 = 8.
  EXPECT_EQ(WarningsOf("Title: T\n\u0dc3\u0dd4\u0db7 \u03a9\u03bc\u03ad\u03b3\u03b1\n"),
            "ch.txt:2:1: warning: Sinhala letters have no romanisation; shown as \"?\", the first "
            "U+0DC3 (\u0dc3) SINHALA LETTER DANTAJA SAYANNA (3 times, 3 distinct)\n"
            "ch.txt:2:5: warning: Greek letters transliterated to Latin letters, the first U+03A9 "
            "(\u03a9) GREEK CAPITAL LETTER OMEGA transliterated as \"O\" (5 times, 5 distinct)\n"
            "ch.txt: 8 warnings (5 characters transliterated, 3 characters shown as \"?\")\n");
  // A letter that the romanisation leaves as it is, in a word of another script, is a "?"
  // and counted once, as one.
  EXPECT_EQ(WarningsOf("Title: T\n\u03e2\u03b1\u03b2\n"),
            "ch.txt:2:1: warning: Coptic letters have no romanisation; shown as \"?\", the first "
            "U+03E2 (\u03e2) COPTIC CAPITAL LETTER SHEI\n"
            "ch.txt:2:1: warning: Greek letters transliterated to Latin letters, the first U+03B1 "
            "(\u03b1) GREEK SMALL LETTER ALPHA transliterated as \"a\" (2 times, 2 distinct)\n"
            "ch.txt: 3 warnings (2 characters transliterated, 1 character shown as \"?\")\n");
  // The length mark counts with its kana; what kanji become is said.
  EXPECT_EQ(WarningsOf("Title: T\n\u30b3\u30fc\u540d\n"),
            "ch.txt:2:1: warning: Katakana letters transliterated to Latin letters (Hepburn, a "
            "long vowel with a circumflex), the first U+30B3 (\u30b3) KATAKANA LETTER KO "
            "transliterated as \"ko\" (2 times, 2 distinct)\n"
            "ch.txt:2:1: warning: Han letters transliterated to Latin letters as Chinese, in "
            "pinyin without tone marks (Japanese kanji too: their readings need a dictionary), "
            "the first U+540D (\u540d) CJK UNIFIED IDEOGRAPH-540D transliterated as \"ming\"\n"
            "ch.txt: 3 warnings (3 characters transliterated)\n");
}

TEST(ChapterText, InvisibleCharactersAreDroppedWithAWarningEach) {
  // A name spoofed by a right-to-left override, words a zero-width space joins.
  const std::string text = "Title: T\npay\u202elive\u202c.exe x\u200by so\u00adft\n";
  // The override takes no part in the result: the letters stay in the order they are stored.
  // Nothing is put where a character was dropped, so "x" and "y" become one word.
  EXPECT_EQ(Parse(text), (std::vector<std::string>{"paylive.exe xy soft"}));
  // Dropped characters still count as columns of the source, so "live" covers 5 to 8 and the
  // second control stands at 9. Four different characters share one message and the total counts
  // four.
  EXPECT_EQ(WarningsOf(text),
            "ch.txt:2:4: warning: invisible characters dropped (direction controls, zero-width "
            "spaces and the like: the text shows in the order it is written), the first U+202E "
            "RIGHT-TO-LEFT OVERRIDE (4 times, 4 distinct, at 2:4, 2:9, 2:16, 2:21)\n"
            "ch.txt: 4 warnings (4 invisible characters dropped)\n");
}

TEST(ChapterText, TheLineAfterTheTitleIsCheckedOnce) {
  // The form feed splits the line into two pages, but the line is looked at for text before it is
  // laid out. The sign before the form feed must still be reported once.
  EXPECT_EQ(WarningsOf("Title: T\n\u2603\fafter\n"),
            "ch.txt:2:1: warning: character U+2603 (\u2603) SNOWMAN has no form in code page 437; "
            "shown as \"?\"\n"
            "ch.txt: 1 warning (1 character shown as \"?\")\n");
  EXPECT_EQ(Parse("Title: T\n\u2603\fafter\n"), (std::vector<std::string>{"?", "--", "after"}));
}

}  // namespace
}  // namespace lumeno::publish

namespace lumeno::publish {
namespace {

// Page lines have no blanks at their end, so a source line has to lose its own before the two can
// be compared.
std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The sample book is the first a newcomer reads: each of its bullets starts a line, and its
// shell commands are page lines as they are written.
TEST(SampleBook, BulletsAndCommandsAsWritten) {
  for (const auto& entry : std::filesystem::directory_iterator(LUMENO_SAMPLE_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string text = testing::ReadText(entry.path().string());
    // This result is shared by both checks below: the count of bullets and the search for command
    // lines.
    std::vector<std::string> lines = Parse(text);
    std::size_t bulletLines = 0;
    for (const std::string& line : lines) {
      // The test for npos comes first because a blank line has no character to look at. \x10 is
      // the byte that the bullet U+25BA becomes in code page 437.
      if (line.find_first_not_of(' ') != std::string::npos &&
          line[line.find_first_not_of(' ')] == '\x10') {
        ++bulletLines;
      }
    }
    std::size_t bullets = 0;
    std::istringstream in(text);
    bool command = false;
    for (std::string source; std::getline(in, source);) {
      // Counts bullets in the source by their written form: a blank, the sign, a blank. A bullet
      // joined to the paragraph before it would be missing from the page count, and the comparison
      // at the end of the file would fail.
      if (source.starts_with(" \u25BA ")) ++bullets;
      // A command starts at " $ " and goes on while its lines end in a backslash, so the flag is
      // carried from one line to the next.
      command = command || source.starts_with(" $ ");
      if (command) {
        std::vector<CharIssue> issues;
        // Converts the source line the way page text is converted, so that a command with
        // characters beyond ASCII still compares equal.
        const std::string expected = WithoutTrailingBlanks(ConvertText(source, issues));
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << entry.path() << ": " << source;
      }
      // Set after the check, so the last line of a command, which has no backslash, is still
      // compared. With " $ a \" and then "   b", both lines are checked and the flag falls after
      // the second.
      command = source.ends_with(" \\");
    }
    EXPECT_EQ(bulletLines, bullets) << entry.path();
  }
}

}  // namespace
}  // namespace lumeno::publish
