// Texts from the machine's own packages, published as they are: nothing refused, no word
// lost, paragraphs filled, and warnings that fit on a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "book/book_session.h"
#include "common/work_dir.h"
#include "publish/chars/cp437_text.h"
#include "publish/commands/publish_main.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kScreenRows = 25;

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// What the conversion changed, counted as the warnings count it.
struct Changes {
  std::size_t questionMarks = 0;
  std::size_t invalidBytes = 0;
  std::size_t transliterated = 0;
};

// A line of one sign over and over: the underline that the layout gives a heading, or a
// rule, which the layout cuts to the page's width.
bool IsRule(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line.size() - start < 3) return false;
  if (line[start] == '\xFF') return false;  // no-break spaces, which stand for blanks
  return line.find_first_not_of(line[start], start) > line.find_last_not_of(' ');
}

// A line of a box drawn with a sign ("*  text  *") without its sides, which the layout
// draws again at the page's width.
std::string WithoutBoxSides(std::string line) {
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  if (first == std::string::npos || last - first < 2 || line[first] != line[last] ||
      std::string_view("*#|").find(line[first]) == std::string_view::npos ||
      line[first + 1] != ' ' || line[last - 1] != ' ') {
    return line;
  }
  return line.substr(first + 1, last - first - 1);
}

// The characters that a text keeps: in order, but those of its grids drawn with box lines
// (from a top corner to a bottom one), which the layout may draw again row by row, a
// row's cells read in turn: their characters, box lines left out, in any order.
struct Kept {
  std::string inOrder;
  std::string inGrids;
  bool operator==(const Kept&) const = default;
};

class GridLines {
 public:
  // Whether `line` is a grid's (or goes on from a grid's line); its characters go to `kept`.
  bool Take(const std::string& line, bool goesOn, Kept& kept) {
    const std::size_t first = line.find_first_not_of(' ');
    const char lead = first == std::string::npos ? ' ' : line[first];
    if (!in_ && (lead == '\xDA' || lead == '\xC9')) in_ = true;
    const bool taken = in_ || (goesOn && taken_);
    if (in_ && (lead == '\xC0' || lead == '\xC8')) in_ = false;
    if (first != std::string::npos) taken_ = taken;
    if (!taken) return false;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (c != ' ' && c != '\f' && c != '\r' && c != '\xAF' && (byte < 0xB3 || byte > 0xDA)) {
        kept.inGrids += c;
      }
    }
    return true;
  }

 private:
  bool in_ = false;
  bool taken_ = false;  // the last line that was not blank
};

// The characters of `text` that are not blanks, converted as the publisher converts them,
// with form feeds left out: what the pages must hold, in this order. Hyphens are left out
// where `man` put them at line ends, since a reflowed paragraph joins the word again.
Kept Expected(const std::string& text, Changes& changes) {
  std::vector<CharIssue> issues;
  Kept kept;
  std::string& out = kept.inOrder;
  GridLines grids;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = ConvertText(text.substr(start, end - start), issues);
    start = end + 1;
    if (grids.Take(line, false, kept)) continue;
    for (const char c : IsRule(line) ? std::string() : WithoutBoxSides(line)) {
      if (c != ' ' && c != '\f' && c != '\r') out += c;
    }
  }
  for (const CharIssue& issue : issues) {
    changes.questionMarks += issue.loss == Loss::kUnshowable ? 1 : 0;
    changes.invalidBytes += issue.loss == Loss::kInvalidByte ? 1 : 0;
    changes.transliterated += issue.loss == Loss::kTransliterated ? 1 : 0;
  }
  std::sort(kept.inGrids.begin(), kept.inGrids.end());
  return kept;
}

Kept WithoutHyphens(Kept kept) {
  std::erase(kept.inOrder, '-');
  std::erase(kept.inGrids, '-');
  return kept;
}

struct Book {
  std::vector<std::string> titles;
  std::vector<std::string> lines;  // of every page of every chapter, trailing blanks dropped
};

Book ReadBook(const std::vector<std::string>& dir) {
  auto result = book::OpenBook(build::kBookFilePattern, dir);
  auto& opened = std::get<book::OpenedBook>(result);
  Book book;
  for (int k = 1; k <= static_cast<int>(opened.chapterListItems.size()); ++k) {
    const book::ChapterLoad chapter = opened.session.LoadChapter(k);
    book.titles.push_back(chapter.chapterTitle);
    for (std::size_t j = 1; j <= chapter.pageListItems.size(); ++j) {
      const book::PageRecord& page = opened.session.ReadPage(
          static_cast<float>(chapter.pageBase + static_cast<std::int32_t>(j)));
      for (int i = 1; i <= 18; ++i) {
        std::string line(page.line(i));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        book.lines.push_back(line);
      }
    }
  }
  return book;
}

// The pages' characters but blanks, headings' rules and the marks of lines going on left
// out.
Kept NonBlank(const std::vector<std::string>& lines) {
  Kept kept;
  std::string& out = kept.inOrder;
  GridLines grids;
  for (std::string line : lines) {
    const std::size_t from = line.find_first_not_of(' ');
    const bool goesOn = from != std::string::npos && line.compare(from, 2, "\xAF ") == 0;
    if (grids.Take(line, goesOn, kept)) continue;
    if (IsRule(line)) continue;
    line = WithoutBoxSides(line);
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos && line.compare(indent, 2, "\xAF ") == 0)
      line.erase(0, indent + 2);
    for (const char c : line) {
      if (c != ' ') out += c;
    }
  }
  std::sort(kept.inGrids.begin(), kept.inGrids.end());
  return kept;
}

std::size_t Indent(const std::string& line) {
  return line.find_first_not_of(' ');
}

// Lines of prose that end short: the next line, of the same indent and set with single
// blanks like them, starts with a word that would have fitted. Laid-out lines (with gaps
// inside) and the lines of a page's end are not counted.
std::vector<std::string> ShortLines(const std::vector<std::string>& lines) {
  std::vector<std::string> found;
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const std::string& line = lines[k];
    const std::string& next = lines[k + 1];
    if (line.empty() || next.empty() || IsRule(line) || IsRule(next)) continue;
    if (Indent(line) != Indent(next)) continue;
    if (line.find("  ", Indent(line)) != std::string::npos ||
        next.find("  ", Indent(next)) != std::string::npos) {
      continue;
    }
    const std::size_t word = next.find(' ', Indent(next));
    const std::size_t wordLength = (word == std::string::npos ? next.size() : word) - Indent(next);
    if (line.size() + 1 + wordLength <= 60) found.push_back(line + " | " + next);
  }
  return found;
}

// The counts of the file's summary line: "NAME: N warnings (12 characters transliterated, ...)".
std::size_t Counted(const std::string& err, const std::string& file, const std::string& what) {
  const std::regex summary(
      "^" + std::regex_replace(file, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
      R"(: \d+ warnings? \((.*)\)$)");
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, summary)) continue;
    const std::regex count(R"((\d+) )" + what);
    std::smatch number;
    const std::string parts = match[1];
    return std::regex_search(parts, number, count) ? std::stoul(number[1]) : 0;
  }
  return 0;
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class RealTexts : public testing::InWorkDir {
 protected:
  struct Run {
    Book book;
    std::string err;
    Changes changes;
    Kept expected;
  };

  Run Publish(const std::string& name, const std::string& text,
              std::vector<std::string> options = {}) {
    testing::WriteText(In(name), text);
    std::filesystem::remove(In("viewer"));
    std::filesystem::remove(In("pagoruna.EXE"));
    std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer"));
    std::ostringstream out;
    std::ostringstream err;
    options.insert(options.begin(), {"--viewer", "viewer"});
    options.push_back(name);
    Run run;
    EXPECT_EQ(PublishMain(options, out, err, dir_.path()), 0) << err.str();
    run.err = err.str();
    run.book = ReadBook(Here());
    run.expected = Expected(text, run.changes);
    return run;
  }

  // Every word kept in order, every change counted once in the summary, and all the
  // warnings on one screen.
  static void CheckKeptAndCounted(const std::string& name, const Run& run, bool hyphensJoin) {
    const Kept pages = NonBlank(run.book.lines);
    if (hyphensJoin) {
      EXPECT_TRUE(WithoutHyphens(pages) == WithoutHyphens(run.expected))
          << name << ": the pages differ from the text";
    } else {
      EXPECT_EQ(pages.inOrder.size(), run.expected.inOrder.size()) << name;
      EXPECT_TRUE(pages.inOrder == run.expected.inOrder)
          << name << ": the pages differ from the text";
      EXPECT_TRUE(pages.inGrids == run.expected.inGrids)
          << name << ": the pages' grids differ from the text's";
    }
    EXPECT_EQ(Counted(run.err, name, "characters? shown as"), run.changes.questionMarks) << run.err;
    EXPECT_EQ(Counted(run.err, name, "invalid bytes?"), run.changes.invalidBytes) << run.err;
    EXPECT_EQ(Counted(run.err, name, "characters? transliterated"), run.changes.transliterated)
        << run.err;
    EXPECT_LT(LineCount(run.err), kScreenRows) << run.err;
  }
};

TEST_F(RealTexts, CommonLicenses) {
  for (const char* name : {"GPL-3", "Apache-2.0", "MPL-2.0", "BSD"}) {
    const std::string path = std::string("/usr/share/common-licenses/") + name;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
    CheckKeptAndCounted(name, Publish(name, testing::ReadText(path)), false);
  }
}

// An indented licence, hard-wrapped at 77 columns: its paragraphs fill the page's lines.
TEST_F(RealTexts, IndentedLicenceReflows) {
  const char* path = "/usr/share/common-licenses/Apache-2.0";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
  const Run run = Publish("Apache-2.0", testing::ReadText(path));
  // The terms, before the appendix's notice to copy, which is laid out on purpose.
  std::vector<std::string> terms;
  for (const std::string& line : run.book.lines) {
    if (line.starts_with("APPENDIX")) break;
    terms.push_back(line);
  }
  ASSERT_GT(terms.size(), 150u);
  const std::vector<std::string> shortLines = ShortLines(terms);
  EXPECT_TRUE(shortLines.empty()) << shortLines.size() << " short, such as " << shortLines.front();
  // The indent that all the terms share is gone; their own is kept.
  EXPECT_NE(std::find(terms.begin(), terms.end(), "1. Definitions."), terms.end());
  EXPECT_NE(std::find(terms.begin(), terms.end(),
                      "\"License\" shall mean the terms and conditions for use,"),
            terms.end());
  EXPECT_EQ(run.err.find("wrapped"), std::string::npos) << run.err;
}

// A man page in Russian as man renders it: every word in Latin letters, reflowed, its
// hyphens joined, one warning for all the Cyrillic.
TEST_F(RealTexts, RussianManPage) {
  const std::string text =
      CommandOutput("LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -L ru man 2>/dev/null");
  if (text.find("\xD0\x9E\xD0\x9F\xD0\x98\xD0\xA1\xD0\x90\xD0\x9D\xD0\x98\xD0\x95") ==
      std::string::npos) {
    GTEST_SKIP() << "man has no Russian manual of man here";
  }
  const Run run = Publish("man.ru", text);
  CheckKeptAndCounted("man.ru", run, true);
  EXPECT_GT(run.changes.transliterated, 10000u);
  const std::string pages = NonBlank(run.book.lines).inOrder;
  EXPECT_EQ(std::count(pages.begin(), pages.end(), '?'), std::count(text.begin(), text.end(), '?'));
  EXPECT_NE(std::find(run.book.lines.begin(), run.book.lines.end(), "OPISANIYE"),
            run.book.lines.end());
  EXPECT_NE(run.err.find("man.ru:1:22: warning: Cyrillic letters transliterated to Latin "
                         "letters, the first U+0423 (\xD0\xA3) CYRILLIC CAPITAL LETTER U "
                         "transliterated as \"U\""),
            std::string::npos)
      << run.err;
  // The description's paragraphs fill their lines; the options' tables and synopsis do not.
  std::vector<std::string> description;
  bool in = false;
  for (const std::string& line : run.book.lines) {
    if (line == "OBZOR") break;
    if (in && line.find("   ") == std::string::npos) description.push_back(line);
    if (line == "OPISANIYE") in = true;
  }
  const std::vector<std::string> shortLines = ShortLines(description);
  EXPECT_LE(shortLines.size(), 2u) << shortLines.front();
}

TEST_F(RealTexts, ChineseManPageKeepsNoQuestionMarks) {
  const std::string text =
      CommandOutput("LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -L zh_CN man 2>/dev/null");
  if (text.find("\xE6\x89\x8B\xE5\x86\x8C") == std::string::npos) {
    GTEST_SKIP() << "man has no Chinese manual of man here";
  }
  const Run run = Publish("man.zh", text);
  CheckKeptAndCounted("man.zh", run, true);
  const std::string pages = NonBlank(run.book.lines).inOrder;
  EXPECT_EQ(
      std::count(pages.begin(), pages.end(), '?'),
      std::count(text.begin(), text.end(), '?') + static_cast<long>(run.changes.questionMarks));
  EXPECT_NE(std::find(run.book.lines.begin(), run.book.lines.end(), "miao shu"),
            run.book.lines.end());
}

// Licences as they set their terms: LGPL-2.1's numbered paragraphs with a hanging first
// line, MPL-2.0's notices in a box of stars 72 columns wide.
TEST_F(RealTexts, NumberedParagraphsAndBoxes) {
  const char* lgpl = "/usr/share/common-licenses/LGPL-2.1";
  const char* mpl = "/usr/share/common-licenses/MPL-2.0";
  if (!std::filesystem::exists(lgpl) || !std::filesystem::exists(mpl)) {
    GTEST_SKIP() << "the licences are missing";
  }
  const auto lines = Publish("LGPL-2.1", testing::ReadText(lgpl)).book.lines;
  const auto zero = std::find(lines.begin(), lines.end(),
                              "  0. This License Agreement applies to any software library");
  ASSERT_NE(zero, lines.end());
  EXPECT_EQ(*(zero + 1), "or other program which contains a notice placed by the");
  const auto box = Publish("MPL-2.0", testing::ReadText(mpl)).book.lines;
  const auto heading = std::find(box.begin(), box.end(),
                                 "*  6. Disclaimer of Warranty                               *");
  ASSERT_NE(heading, box.end());
  EXPECT_EQ(*(heading + 1), "*  -------------------------                               *");
  EXPECT_EQ(std::count(box.begin(), box.end(), std::string(60, '*')), 4);
}

// `man find` as `col -b` leaves it and with its backspaces: the options' descriptions under
// their tags, the same letters, and nothing shown as "?".
TEST_F(RealTexts, ManPageOptionsAndOverstrikes) {
  const std::string plain =
      CommandOutput("export LC_ALL=C.UTF-8; MANWIDTH=80 man find 2>/dev/null | col -b");
  const std::string struck =
      CommandOutput("LC_ALL=C.UTF-8 MANWIDTH=80 man -Tutf8 find 2>/dev/null");
  if (plain.size() < 10000 || struck.find('\b') == std::string::npos) {
    GTEST_SKIP() << "man gives no manual of find here";
  }
  const Run run = Publish("find.txt", plain);
  const auto& lines = run.book.lines;
  const auto tag = std::find(lines.begin(), lines.end(),
                             "-H     Do not follow symbolic links, except while processing");
  ASSERT_NE(tag, lines.end());
  EXPECT_EQ(*(tag + 1), "       the command line arguments. When find examines or");
  const Run overstruck = Publish("find.utf8", struck);
  EXPECT_EQ(NonBlank(overstruck.book.lines), NonBlank(lines));
  EXPECT_EQ(overstruck.err.find("shown as"), std::string::npos) << overstruck.err;
}

// Debian's openssl news in Markdown: its table of contents is a list of links.
TEST_F(RealTexts, OpensslNewsInMarkdown) {
  const char* path = "/usr/share/doc/openssl/NEWS.md.gz";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
  const Run run = Publish("NEWS.md", CommandOutput(std::string("gzip -dc ") + path));
  const auto& lines = run.book.lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- OpenSSL 3.0 <#openssl-30>"), lines.end());
  EXPECT_LT(LineCount(run.err), kScreenRows) << run.err;
}

TEST_F(RealTexts, AptChangelog) {
  const char* path = "/usr/share/doc/apt/changelog.gz";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
  CheckKeptAndCounted("changelog",
                      Publish("changelog", CommandOutput(std::string("gzip -dc ") + path)), false);
}

TEST_F(RealTexts, JargonFile) {
  const char* path = "/usr/share/doc/jargon-text/jargon.txt.gz";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "jargon-text is not installed";
  CheckKeptAndCounted("jargon.txt",
                      Publish("jargon.txt", CommandOutput(std::string("gzip -dc ") + path)), false);
}

TEST_F(RealTexts, BashManualAtSixtyColumns) {
  const std::string text =
      CommandOutput("MANWIDTH=60 MAN_KEEP_FORMATTING= man bash 2>/dev/null | col -b");
  if (text.size() < 10000) GTEST_SKIP() << "man bash gives no manual here";
  CheckKeptAndCounted("bash.txt", Publish("bash.txt", text), false);
}

}  // namespace
}  // namespace lumeno::publish
