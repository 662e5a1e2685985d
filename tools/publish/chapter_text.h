// One chapter's text file turned into pages of 18 lines of 60 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::publish {

struct ChapterText {
  std::string title;  // code page 437, up to 54 characters
  std::vector<book_writer::Page> pages;
};

// The text format:
//  - an optional first line "Title: X" gives the chapter title; blank lines after it are
//    dropped;
//  - the lines of a paragraph are joined and wrapped at 60 columns at word boundaries, a
//    word longer than 60 being cut;
//  - a blank line ends a paragraph and stays as one blank line;
//  - a line that begins with a space or a tab is preformatted and kept as it is (tabs to
//    8 columns, trailing blanks dropped); wider than 60 columns it is an error;
//  - a form feed starts a new page, and so does every 19th line;
//  - blank lines at the end of the chapter are dropped.
// Problems raise InputError naming `fileName` and the line.
ChapterText ParseChapter(const std::string& fileName, std::string_view contents, bool replace);

}  // namespace lumeno::publish
