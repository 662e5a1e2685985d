// Books back to text: a book project that publishes to the same records.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace lumeno::publish {

// Writes every chapter of `bookPath` that can be read into `dir` (made when missing) as a
// laid-out chapter file, with the manifest. What a damaged book does not give is warned
// about on `err`. Returns 0 when something was extracted, 1 otherwise. Relative paths are in
// `base` (empty: the current directory) and named as given.
int Extract(const std::string& bookPath, const std::string& dir, std::ostream& out,
            std::ostream& err, const std::filesystem::path& base = {});

}  // namespace lumeno::publish
