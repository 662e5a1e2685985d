// Reading a published book back page by page, and writing the books the memory figure needs.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::bench {

// Every page of the book in the current directory, chapter by chapter, as stored.
std::vector<book_writer::Page> ReadAllPages();

// The pages as UTF-8 text, 18 lines each, trailing blanks removed: what the viewer shows,
// for a pager to show too.
void WriteText(const std::vector<book_writer::Page>& pages, std::ostream& out);

// A book of one chapter holding `pages`.
book_writer::Book SmallBook(std::string viewer, std::vector<book_writer::Page> pages);

// Writes a sparse book as large as the format allows: chapters of 32767 pages until the
// record numbers run out. The first chapter starts with `pages`; every other page is a
// hole, which the viewer reads as zero bytes. Returns the file length.
std::int64_t WriteLargestBook(const std::string& path, const std::string& viewer,
                              const std::vector<book_writer::Page>& pages);

}  // namespace lumeno::bench
