// The contents chapter that --contents makes: every chapter's code and title in a table.
#pragma once

#include <string>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::publish {

struct ContentsEntry {
  std::string code;   // as the chapter list shows it, code page 437
  std::string title;  // code page 437
};

inline constexpr const char* kContentsTitle = "Contents";

// Pages of a boxed table with the columns "Code" and "Chapter", headed on every page; a
// title too long for its column goes on in the next row.
std::vector<book_writer::Page> ContentsPages(const std::vector<ContentsEntry>& entries);

// The chapter list's text of numbered chapter n: "01" to "99", then "100" and on.
std::string ListedNumber(int n);

}  // namespace lumeno::publish
