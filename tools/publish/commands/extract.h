// Books back to text: a book project that publishes to the same records.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace lumeno::publish {

// Writes every chapter of `bookPath` that can be read into `dir` (made when missing) as a
// laid-out chapter file, with the manifest, each file made new: `dir` may not be a link, and
// a file already there refuses the whole extraction unless `replace` says to remove it
// first. What a damaged book does not give is warned about on `err`, and so is a chapter
// whose pages another one has too (a page is extracted once). Returns 0 when something was
// extracted; Failure otherwise. Relative paths are in `base` (empty: the current directory)
// and named as given.
int Extract(const std::string& bookPath, const std::string& dir, bool replace, std::ostream& out,
            std::ostream& err, const std::filesystem::path& base = {});

}  // namespace lumeno::publish
