/*
 * Feeds Markdown text to ReadMarkdown and checks what a reader would get: the lines of each page,
 * the chapter titles and the warnings. Read wraps a string as a source with fixed names, and Lines
 * flattens the pages that come back, so that a test compares one list of strings. Expected lines
 * are bytes of code page 437, not UTF-8. The tests share only the sample text and these two
 * helpers; a Diagnostics object is passed in from outside and gathers the warnings of each call it
 * is given to.
 */
#include "publish/read/markdown_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lumeno::publish {
namespace {

constexpr std::string_view kGuide =
    "Badges and a line before any heading.\n"
    "\n"
    "# Getting *started*\n"
    "\n"
    "Lumeno shows *books* in a **terminal**, with `lumeno-publish` making them. See\n"
    "[the guide](https://example.com/guide) or <https://example.com>; AT&amp;T &copy; 2026.  \n"
    "A hard break came before this.\n"
    "\n"
    "- one item\n"
    "- two items, the second long enough to need a second line on a page of sixty columns\n"
    "  1. nested first\n"
    "  2. nested second\n"
    "- [x] done\n"
    "\n"
    "> A quotation set off by the sign at the start of its lines, long enough for two.\n"
    "\n"
    "```\n"
    "code  stays   as it is\n"
    "```\n"
    "\n"
    "| Key | Does          | Right |\n"
    "|-----|:-------------:|------:|\n"
    "| F1  | help          | 1     |\n"
    "| Esc | leaves the book, once confirmed | 22 |\n"
    "\n"
    "---\n"
    "\n"
    "## Next steps\n"
    "\n"
    "Text under the second heading, with \xE2\x98\x83.\n"
    "\n"
    "### A detail\n"
    "\n"
    "Small print.\n";

// A "--" stands between pages, so a test can see where one ended. It is added only once some line
// has been gathered, so the list never starts with one of these separators.
std::vector<std::string> Lines(const ChapterText& chapter) {
  std::vector<std::string> lines;
  for (const auto& page : chapter.pages) {
    if (!lines.empty()) lines.emplace_back("--");
    lines.insert(lines.end(), page.lines.begin(), page.lines.end());
  }
  return lines;
}

// The name "guide" becomes a chapter's title when no heading gives one, and "guide.md" is how
// warnings name the source. A splitLevel of 0 keeps the text in one chapter; a higher one starts a
// chapter at each heading down to that level.
std::vector<ChapterText> Read(std::string_view text, int splitLevel, Diagnostics& diagnostics) {
  ChapterSource source{"guide.md", "guide", TextFormat::kMarkdown, splitLevel, "UTF-8", true};
  return ReadMarkdown(source, text, diagnostics);
}

TEST(MarkdownText, BlocksAsAReaderSeesThem) {
  Diagnostics diagnostics;
  const std::vector<ChapterText> chapters = Read(kGuide, 0, diagnostics);
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_EQ(chapters[0].title, "Getting started");  // the first heading, its marks gone
  EXPECT_EQ(Lines(chapters[0]),
            (std::vector<std::string>{
                "Badges and a line before any heading.",
                "",
                "Getting started",
                "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
                "",
                "Lumeno shows books in a terminal, with lumeno-publish making",
                "them. See the guide <https://example.com/guide> or",
                "https://example.com; AT&T (C) 2026.",
                "A hard break came before this.",
                "",
                "- one item",
                "- two items, the second long enough to need a second line on",
                "  a page of sixty columns",
                "  1. nested first",
                "  2. nested second",
                "- [x] done",
                "",
                "> A quotation set off by the sign at the start of its lines,",
                "--",
                "> long enough for two.",
                "",
                "  code  stays   as it is",
                "",
                "Key               Does                Right",
                "\xC4\xC4\xC4  " + std::string(31, '\xC4') + "  \xC4\xC4\xC4\xC4\xC4",
                "F1                help                    1",
                "Esc  leaves the book, once confirmed     22",
                "",
                std::string(60, '\xC4'),
                "",
                "Next steps",
                "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                "",
                "Text under the second heading, with ?.",
                "",
                "--",  // a heading keeps its rule and its text on its page
                "A detail",
                "\xF9\xF9\xF9\xF9\xF9\xF9\xF9\xF9",
                "",
                "Small print.",
            }));
  std::ostringstream warnings;
  diagnostics.Print(warnings, false);
  EXPECT_EQ(warnings.str(),
            "guide.md:30:37: warning: character U+2603 (\xE2\x98\x83) SNOWMAN has no form in code "
            "page 437; shown as \"?\"\n"
            "guide.md: 1 warning (1 character shown as \"?\")\n");
}

TEST(MarkdownText, HeadingsStartChaptersToTheLevelAsked) {
  // Text before the first heading makes a chapter of its own, so "guide" leads each list. Headings
  // below the level asked stay inside their chapter: at level 2, "A detail" is part of "Next
  // steps".
  const struct {
    int level;
    std::vector<std::string> titles;
  } cases[] = {
      {1, {"guide", "Getting started"}},
      {2, {"guide", "Getting started", "Next steps"}},
      {3, {"guide", "Getting started", "Next steps", "A detail"}},
  };
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    std::vector<std::string> titles;
    for (const ChapterText& chapter : Read(kGuide, c.level, diagnostics)) {
      titles.push_back(chapter.title);
    }
    EXPECT_EQ(titles, c.titles) << c.level;
  }
  // A chapter's heading is its title, not its first line; a file without headings is one
  // chapter titled by its name.
  Diagnostics diagnostics;
  // Nothing stands before the first heading here, so two headings give two chapters and none is
  // titled "guide".
  const std::vector<ChapterText> split =
      Read("# One\n\nfirst\n\n# Two\n\nsecond\n", 1, diagnostics);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(Lines(split[1]), (std::vector<std::string>{"second"}));
  EXPECT_TRUE(diagnostics.empty());
  const std::vector<ChapterText> plain = Read("no heading\n", 1, diagnostics);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].title, "guide");
  // The same diagnostics served the split text and was still empty after it, so this one warning
  // belongs to the text without a heading.
  EXPECT_EQ(diagnostics.count(), 1u);
}

// Every level of heading has a look of its own, one that no paragraph has.
TEST(MarkdownText, HeadingsOfEveryLevel) {
  Diagnostics diagnostics;
  const std::vector<ChapterText> chapters =
      Read("#### Four\n\n##### Five\ntext\n\n###### Six\n- item\n", 0, diagnostics);
  ASSERT_EQ(chapters.size(), 1u);
  EXPECT_EQ(chapters[0].title, "Four");
  // Levels four to six carry a sign in front instead of a rule below. A blank line follows the
  // heading even where the source has none, as between "Five" and "text".
  EXPECT_EQ(Lines(chapters[0]), (std::vector<std::string>{"\xFE Four", "", "\x04 Five", "", "text",
                                                          "", "\xF9 Six", "", "- item"}));
}

// Links that start a tight list's item, after a paragraph or in a table of contents, show
// as links do elsewhere.
TEST(MarkdownText, ListsOfLinks) {
  // A link shows its text and then its target in angle brackets, and an image does the same with
  // its alternative text. An address written bare in angle brackets shows once, without them. List
  // markers stay as typed, "*" or "-", and a nested item is set in by two columns.
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Para\n\n- [ab](x)\n", {"Para", "", "- ab <x>"}},
      {"# Tool\n\nContents:\n\n* [Install](#install)\n  * [From source](#source)\n"
       "* ![logo](logo.png) and [more](https://m.org)\n",
       {"Tool", "\xCD\xCD\xCD\xCD", "", "Contents:", "", "* Install <#install>",
        "  * From source <#source>", "* logo <logo.png> and more <https://m.org>"}},
      {"1. <https://a.org>\n2. **[b](y)**\n", {"1. https://a.org", "2. b <y>"}},
  };
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    const std::vector<ChapterText> chapters = Read(c.text, 0, diagnostics);
    ASSERT_EQ(chapters.size(), 1u) << c.text;
    EXPECT_EQ(Lines(chapters[0]), c.lines) << c.text;
  }
}

// A table that opens a list item keeps the item's marker on its first line.
TEST(MarkdownText, ATableOpeningAListItem) {
  Diagnostics diagnostics;
  const std::vector<ChapterText> chapters =
      Read("- | a | b |\n  |---|---|\n  | 1 | 2 |\n- plain item\n", 0, diagnostics);
  ASSERT_EQ(chapters.size(), 1u);
  // The marker takes two columns, so the rule and the second row are set in by two spaces to keep
  // the cells under their headings.
  EXPECT_EQ(Lines(chapters[0]),
            (std::vector<std::string>{"- a  b", "  \xC4  \xC4", "  1  2", "- plain item"}));
}

// Comments are the writer's notes: gone from the page, their text unread (no warning of
// the snowman, which --strict would refuse); other HTML stays as it is written.
TEST(MarkdownText, CommentsAreLeftOut) {
  Diagnostics diagnostics;
  const std::vector<ChapterText> chapters = Read(
      "Para one <!-- a note --> goes on.\n\n<!-- toc -->\n\n- a\n\n<!-- tocstop -->\n\n"
      "<div align=\"center\">kept</div>\n\n<!--\nmany \xE2\x98\x83\n-->\nEnd.\n",
      0, diagnostics);
  ASSERT_EQ(chapters.size(), 1u);
  // The note inside the first paragraph takes one of the two spaces around it along, and a note
  // between blocks leaves one blank line, not two. "End." stands right after a closing mark and is
  // kept.
  EXPECT_EQ(Lines(chapters[0]),
            (std::vector<std::string>{"Para one goes on.", "", "- a", "",
                                      "<div align=\"center\">kept</div>", "", "End."}));
  std::ostringstream out;
  diagnostics.Print(out, false);
  // Only the snowman is looked for, because a text without a heading gets a warning of its own.
  EXPECT_EQ(out.str().find("U+2603"), std::string::npos) << out.str();
}

// The settings a site generator reads from a file's head are no heading of the book; a
// rule at the head, with a paragraph after a blank line, stays one.
TEST(MarkdownText, FrontMatterIsLeftOut) {
  // In the first text the settings run to the closing row of hyphens, and the heading after them
  // gives the title and a rule of its own length, 21. The second opens with the same row, but a
  // blank line follows, so both rows become rules across the page's 60 columns; the colon in its
  // paragraph does not make it a setting.
  const struct {
    const char* text;
    const char* title;
    std::vector<std::string> lines;
  } cases[] = {
      {"---\ntitle: Notes\ncategory: Contributing\ntags:\n  - a\n---\n\n# Notes for "
       "Translators\n\nText.\n",
       "Notes for Translators",
       {"Notes for Translators", std::string(21, '\xCD'), "", "Text."}},
      {"---\n\nA paragraph: after a rule.\n\n---\n",
       "guide",
       {std::string(60, '\xC4'), "", "A paragraph: after a rule.", "", std::string(60, '\xC4')}},
  };
  for (const auto& c : cases) {
    Diagnostics diagnostics;
    const std::vector<ChapterText> chapters = Read(c.text, 0, diagnostics);
    ASSERT_EQ(chapters.size(), 1u) << c.text;
    EXPECT_EQ(chapters[0].title, c.title);
    EXPECT_EQ(Lines(chapters[0]), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace lumeno::publish
