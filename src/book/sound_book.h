// Whether a file holds a book that can be opened as it stands: a program started under
// another name (a second download, a renamed copy) uses this to know its own records.
#pragma once

#include <string>

namespace lumeno::book {

// True when `path` ends in a trailer whose chapter directory lies inside the file before it,
// each chapter's pages lying between the directory and the trailer. Reads the trailer and
// the chapter records only; a file that cannot be read holds no book. Raises nothing.
bool HoldsSoundBook(const std::string& path);

}  // namespace lumeno::book
