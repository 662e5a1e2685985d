// One chapter file turned into chapters of pages of 18 lines of 60 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book_writer/book.h"
#include "publish/chars/diagnostics.h"

namespace lumeno::publish {

struct ChapterText {
  std::string title;                     // code page 437, up to 54 characters
  std::vector<book_writer::Page> pages;  // the first 32767
  std::size_t pageCount = 0;             // pages in the chapter, kept or not
  std::uint32_t line = 0;                // of the heading that starts it; 0: the file's start
};

enum class TextFormat { kPlain, kMarkdown };

struct ChapterSource {
  std::string name;          // in messages
  std::string untitledName;  // the title when the text gives none (UTF-8)
  TextFormat format = TextFormat::kPlain;
  // Plain text: more than 0 splits the file into chapters at its form feeds. Markdown:
  // headings of this level and above start chapters, titled by them.
  int splitLevel = 0;
  std::string encoding = "UTF-8";  // the file's, for messages
  bool warnUntitled = true;        // a file without a title says so
};

inline constexpr std::string_view kFixedLayoutLine = "Layout: fixed";

// The plain text format:
//  - an optional first line "Title: X" gives the chapter title; blank lines after it are
//    dropped;
//  - paragraphs are found by their shape (see plain_text.h) and filled into lines of 60
//    columns at word boundaries; a word longer than a line is broken, with a warning;
//  - a blank line stays as one blank line;
//  - a laid-out line is kept as it is (tabs to 8 columns, trailing blanks dropped); wider
//    than 60 columns it is wrapped, its continuation lines indented as it is and marked
//    as going on (see PageFlow::LaidOut); a rule is cut, a box drawn again (plain_text.h);
//  - text that `man` struck over with backspaces reads as its plain letters;
//  - a form feed starts a new page, and so does every 19th line;
//  - blank lines at the end of the chapter are dropped.
// A line "Layout: fixed" right after the title line says that the pages are laid out
// already: every line is a page line as it stands and a form feed on a line of its own
// ends a page, empty pages included.
// Markdown: see markdown_text.h.
// What cannot be kept as it is becomes a warning; only what the format cannot hold at all
// (more than 32767 pages in a chapter) raises InputError.
std::vector<ChapterText> ParseChapters(const ChapterSource& source, std::string_view contents,
                                       Diagnostics& diagnostics);
// The same for a file that is one chapter.
ChapterText ParseChapter(const ChapterSource& source, std::string_view contents,
                         Diagnostics& diagnostics);

}  // namespace lumeno::publish
