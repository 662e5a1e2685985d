// A Markdown file (CommonMark with tables, strikethrough and task lists, read by md4c) as
// chapters of pages.
#pragma once

#include <string_view>
#include <vector>

#include "publish/chars/diagnostics.h"
#include "publish/read/chapter_text.h"

namespace lumeno::publish {

// How the blocks show on a page of 60 columns:
//  - paragraphs reflow; emphasis marks go; a link shows its text and then its address in
//    angle brackets (once, when the text is the address); an image its description and
//    address; a hard line break stays;
//  - a heading is a line of its own, underlined with a double rule at level 1, a single
//    one at level 2 and a dotted one at level 3, after a square, a diamond and a dot at
//    levels 4 to 6; the first heading titles the chapter. With `splitLevel` > 0 each
//    heading of that level or above starts a chapter instead and titles it; text before the
//    first one is a chapter titled by the file's name;
//  - list items keep their bullets and numbers, their lines hanging under the text; block
//    quotes are set off by "> ";
//  - code blocks and HTML blocks are laid out as they are, two columns in; tables are laid
//    out in columns that fit within the page, a rule under the header, cells too wide for
//    their column wrapped in it; a thematic break is a rule.
// Blocks are set apart by a blank line, the items of a tight list by none.
std::vector<ChapterText> ReadMarkdown(const ChapterSource& source, std::string_view utf8,
                                      Diagnostics& diagnostics);

}  // namespace lumeno::publish
