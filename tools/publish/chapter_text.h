// One chapter's text file turned into pages of 18 lines of 60 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book_writer/book.h"
#include "publish/diagnostics.h"

namespace lumeno::publish {

struct ChapterText {
  std::string title;  // code page 437, up to 54 characters
  std::vector<book_writer::Page> pages;
};

struct ChapterSource {
  std::string name;          // in messages
  std::string untitledName;  // the title when the file has no "Title:" line (UTF-8)
};

inline constexpr std::string_view kFixedLayoutLine = "Layout: fixed";

// The text format:
//  - an optional first line "Title: X" gives the chapter title; blank lines after it are
//    dropped;
//  - the lines of a paragraph are joined and wrapped at 60 columns at word boundaries, a
//    word longer than 60 being cut;
//  - a blank line ends a paragraph and stays as one blank line;
//  - a line that begins with a space or a tab is preformatted and kept as it is (tabs to
//    8 columns, trailing blanks dropped); wider than 60 columns it is wrapped, its
//    continuation lines indented as it is;
//  - a form feed starts a new page, and so does every 19th line;
//  - blank lines at the end of the chapter are dropped.
// A line "Layout: fixed" right after the title line says that the pages are laid out
// already: every line is a page line as it stands and a form feed on a line of its own
// ends a page, empty pages included.
// What cannot be kept as it is becomes a warning; only what the format cannot hold at all
// (more than 32767 pages) raises InputError.
ChapterText ParseChapter(const ChapterSource& source, std::string_view contents,
                         Diagnostics& diagnostics);

}  // namespace lumeno::publish
