// A look at any file as the viewer would read it: trailer, chapter directory, problems.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace lumeno::publish {

// Damaged files are described, never trusted. Returns 0 when the file was read and shows no
// problem, 1 when it shows problems or cannot be read (the reason on `err`). A relative
// `path` is in `base` (empty: the current directory) and named as given.
int Inspect(const std::string& path, std::ostream& out, std::ostream& err,
            const std::filesystem::path& base = {});

}  // namespace lumeno::publish
