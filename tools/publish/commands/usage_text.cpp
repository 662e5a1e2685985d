/*
 * Renders the publisher's usage twice, as the --help text and as the roff manual page, from one
 * option table and one set of named values. Fixed texts and option descriptions carry {name}
 * marks, which FillFacts swaps for values looked up by FactValue, escaping them when the target is
 * roff. HelpText lays the options out in two columns in table order, while ManPage follows its
 * template line by line and puts in option tags where the template asks. A name that matches
 * nothing throws, so a misspelt mark stops the text from being made.
 */
#include "publish/commands/usage_text.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "core/book_features.h"
#include "core/build_constants.h"
#include "core/version.h"
#include "publish/commands/options.h"
#include "publish/files/input_limits.h"
#include "publish/read/book_project.h"
#include "publish/read/text_lines.h"
#include "publish/viewers/arch.h"
#include "publish/viewers/web_book.h"

namespace lumeno::publish {
namespace {

namespace directory = book::directory_layout;
namespace page = book::page_layout;

// Columns of a --help line. Descriptions start after kHelpTagWidth, which leaves them 80 - 24 = 56
// columns.
constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kHelpTagWidth = 24;

// The shift divides by 1048576 and rounds down, so a limit of 1572864 bytes would read "1 MB".
// Only limits of whole megabytes are shown exactly.
std::string Megabytes(const SizeLimit& limit) {
  return std::to_string(limit.bytes >> 20) + " MB";
}

// Names must match exactly, with no blanks inside the braces. The table is built anew on each
// call, and its values are owned strings because many of them are made on the spot by
// std::to_string.
std::string FactValue(std::string_view name) {
  const struct {
    std::string_view name;
    std::string value;
  } facts[] = {
      {"title-width", std::to_string(directory::kBookTitle.width)},
      {"copyright-width", std::to_string(directory::kCopyrightLine.width)},
      {"id-width", std::to_string(directory::kBookId.width)},
      {"code-width", std::to_string(directory::kChapterCode.width)},
      {"chapter-title-width", std::to_string(directory::kChapterTitle.width)},
      {"special-count", std::to_string(book_writer::kMaxSpecialCodes)},
      {"page-lines", std::to_string(page::kLineCount)},
      {"page-columns", std::to_string(page::kLineWidth)},
      {"page-limit", std::to_string(book_writer::kMaxPagesPerChapter)},
      {"chapter-count", std::to_string(book_writer::kMaxNumberedChapters)},
      {"split-levels", std::to_string(kMaxSplitLevel)},
      {"chapter-size", Megabytes(kChapterLimit)},
      {"manifest-size", Megabytes(kManifestLimit)},
      {"book-file", std::string(build::kBookFilePattern)},
      {"manifest", std::string(kManifestName)},
      {"features", build::KnownFeatureNames()},
      {"archs", ArchNamesText()},
      {"windows-viewer", ViewerFileName(Arch::kWindowsX86_64)},
      {"web-viewer", ViewerFileName(Arch::kWeb)},
      {"web-book-file", std::string(kWebBookFileName)},
      {"version", std::string(build::kVersion)},
  };
  for (const auto& fact : facts) {
    if (fact.name == name) return fact.value;
  }
  throw std::invalid_argument("no fact is called {" + std::string(name) + "}");
}

// In roff a backslash starts an escape and a bare '-' may be set as a hyphen, so both get a
// backslash in front: "--split" becomes "\-\-split".
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '-' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The option as --help lists it: "-o, --output FILE", "--split[=LEVEL]".
std::string HelpTag(const OptionInfo& option) {
  std::string tag = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
  tag += option.name;
  if (option.value == OptionValue::kRequired) tag += " " + std::string(option.valueName);
  if (option.value == OptionValue::kOptional) tag += "[=" + std::string(option.valueName) + "]";
  return tag;
}

// The option's tag in the manual page, after its ".TP".
std::string ManTag(const OptionInfo& option) {
  // The option names are escaped but the value's name is put in as it stands, so it must hold
  // nothing that roff reads as markup.
  const std::string name = Roff(option.name);
  const std::string value = std::string(option.valueName);
  // .BR sets its arguments in bold and roman by turns and joins them without blanks, so the blanks
  // here only separate arguments: the page shows "--split[=LEVEL]" with LEVEL in italics.
  if (option.value == OptionValue::kOptional) return ".BR " + name + " [ =\\fI" + value + "\\fP ]";
  if (option.value == OptionValue::kNone) {
    // The quotes keep the comma and its blank together as one roman argument between the two bold
    // names.
    return option.shortName.empty() ? ".B " + name
                                    : ".BR " + Roff(option.shortName) + " \", \" " + name;
  }
  if (option.shortName.empty()) return ".BI " + name + " \" " + value + "\"";
  // .BI alternates bold and italic. For -o and --output with FILE, the second argument is "
  // FILE\fR, \fP": the blank inside the quotes parts name and value, \fR sets the comma in roman
  // and \fP goes back to the font before it.
  return ".BI " + Roff(option.shortName) + " \" " + value + "\\fR, \\fP\" " + name + " \" " +
         value + "\"";
}

// `text` filled into lines of kHelpWidth, the first after `tag`, the others under it.
std::string HelpEntry(const std::string& tag, const std::string& text) {
  std::string out = "  " + tag;
  std::size_t column = out.size();
  const std::string indent(kHelpTagWidth, ' ');
  // A tag is followed by at least two blanks or by a line break. "-o, --output FILE" ends at
  // column 19 and gets 5 blanks; a tag of 21 characters reaches 23 and stands on a line of its
  // own. This also keeps the subtraction below from wrapping around.
  if (column + 1 >= kHelpTagWidth) {
    out += "\n" + indent;
  } else {
    out += std::string(kHelpTagWidth - column, ' ');
  }
  column = kHelpTagWidth;
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    // The last word has no blank after it, so find gives npos and the end of the text is taken
    // instead. Only ' ' parts words; two blanks in a row make an empty word, which keeps the extra
    // blank.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word(text.data() + start, end - start);
    // The 1 is the blank before the word. From column 70 a word of 9 characters still fits, ending
    // at 80, and one of 10 moves down. The first word of a line is never moved, so a word longer
    // than 56 columns runs over instead of leaving an empty line.
    if (!first && column + 1 + word.size() > kHelpWidth) {
      out += "\n" + indent;
      column = kHelpTagWidth;
      first = true;
    }
    if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
    start = end + 1;
  }
  return out + "\n";
}

// Put out without FillFacts, so a {name} written here would be shown with its braces. The closing
// line end lets the first option start its own line.
constexpr std::string_view kHelpHead = R"(Usage: lumeno-publish [OPTIONS] CHAPTER.txt...
       lumeno-publish [OPTIONS] PROJECT-DIR
       lumeno-publish --inspect BOOK
       lumeno-publish --extract BOOK DIR [--force]

Makes a book: the viewer executable with the chapters appended, one file that
the viewer opens when it is started in the same directory.

Options:
)";

// Goes through FillFacts, so braces are reserved for facts. Its lines are broken by hand and are
// not filled again: a longer value makes its line longer.
constexpr std::string_view kHelpTail =
    R"(A file name "-" reads that chapter from standard input. A PROJECT-DIR without a
{manifest} publishes its .txt and .md files in name order.
A chapter file or standard input holds at most {chapter-size}, a manifest {manifest-size};
files must be ordinary files. A project's manifest names files in its own folder
(no '/'). A chapter that is a symbolic link is read as far as the link stays in
its folder, wherever it is named.

Chapter files are text, one file per chapter, numbered in the order given:
  - A first line "Title: X" gives the chapter title (up to {chapter-title-width} characters).
  - Paragraphs are found by their shape and filled into lines of {page-columns} columns:
    lines at the first column are joined; in a text hard-wrapped wider than
    the page, in each block wrapped at its margin, lines of one indent that
    end near the margin are a paragraph (a list's item or a man option under
    its bullet or tag), the indent that its prose shares is taken off and
    man's line-end hyphens join their words. A word longer than a line is
    broken.
  - A blank line ends a paragraph and stays as one blank line.
  - Lines laid out on purpose (tables, rules, code, shell commands, verse) are
    kept as they are, tabs stopping every 8 columns; a wider one is wrapped at
    {page-columns} columns, its continuation lines indented like it and marked;
    a box drawn with *, # or | is drawn again {page-columns} columns wide.
  - A form feed (Ctrl-L) starts a new page; a page holds {page-lines} lines.
  - A line "Layout: fixed" after the title line keeps every line as a page
    line and every form feed line as a page end (extracted books say so).
  - Text is composed (NFC) and shown in code page 437: accented letters, box
    drawing and arrows are fine; typographic quotes, dashes, spaces and signs
    become their plain forms; other scripts are transliterated into Latin
    letters; only what has no fair form becomes "?".
Markdown files (CommonMark with tables) reflow their paragraphs, keep their
lists' bullets and numbers, lay out code and tables within {page-columns} columns, show a
link's address after its text and are titled by their first heading.
What cannot be kept as written is a warning naming file, line and column, once
for each change with its count.
A chapter holds at most {page-limit} pages; a book at most {chapter-count} numbered chapters.

Exit status: 0 on success (warnings or not), 1 on failure, 2 on bad usage.
)";

}  // namespace

std::string FillFacts(std::string_view text, Markup markup) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t open = text.find('{', start);
    // A '{' that is never closed is no mark; the rest of the text, brace included, is added after
    // the loop.
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    out += text.substr(start, open - start);
    const std::string value = FactValue(text.substr(open + 1, close - open - 1));
    // Only the value is escaped. The text around it is copied as it is, so a roff template keeps
    // its own requests and escapes. The value is not searched for marks again.
    out += markup == Markup::kRoff ? Roff(value) : value;
    start = close + 1;
  }
  out += text.substr(std::min(start, text.size()));
  return out;
}

std::string HelpText() {
  std::string text(kHelpHead);
  for (const OptionInfo& option : OptionTable()) {
    text += HelpEntry(HelpTag(option), FillFacts(option.help, Markup::kPlain));
  }
  return text + FillFacts(kHelpTail, Markup::kPlain);
}

std::string ManPage(std::string_view manualTemplate) {
  constexpr std::string_view kOptionLine = "{option ";
  const std::vector<OptionInfo> options = OptionTable();
  std::set<std::string_view> named;
  std::string page;
  ForEachLine(manualTemplate, [&](std::string_view line, std::size_t next) {
    // The line end that closes the template starts no line of its own.
    if (line.empty() && next > manualTemplate.size()) return false;
    // The mark must fill the whole line. An indented "{option --force}" goes to FillFacts instead,
    // which finds no fact called "option --force" and throws.
    if (!line.starts_with(kOptionLine) || !line.ends_with('}')) {
      page += FillFacts(line, Markup::kRoff) + "\n";
      return true;
    }
    // For "{option --force}" this takes 16 - 8 - 1 = 7 characters from position 8. The prefix ends
    // in a blank and the line in '}', so the line has at least 9 characters and the length cannot
    // wrap around.
    const std::string_view name =
        line.substr(kOptionLine.size(), line.size() - kOptionLine.size() - 1);
    const OptionInfo* found = nullptr;
    for (const OptionInfo& option : options) {
      if (option.name == name) found = &option;
    }
    // The null test comes first, so only a found option is recorded. A failed insert means that an
    // earlier line already named it.
    if (found == nullptr || !named.insert(found->name).second) {
      throw std::invalid_argument("the manual names " + std::string(name) +
                                  (found == nullptr ? ", which is no option" : " twice"));
    }
    // .TP takes the next line as the tag, so ManTag must stay a single line; the template lines
    // after the mark become the description.
    page += ".TP\n" + ManTag(*found) + "\n";
    return true;
  });
  // Together with the check for repeats, this makes the page name each option exactly once. An
  // option added to the table makes ManPage throw until the template has a line for it.
  for (const OptionInfo& option : options) {
    if (!named.contains(option.name)) {
      throw std::invalid_argument("the manual leaves out " + std::string(option.name));
    }
  }
  return page;
}

}  // namespace lumeno::publish
