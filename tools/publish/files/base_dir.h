// The directory that relative file names on the command line are taken from. A shell
// starts the publisher in the current directory; tests run it in process on a directory of
// their own. Messages name files as they were given either way.
#pragma once

#include <filesystem>
#include <string>

namespace lumeno::publish {

// `name` as a path to open: in `base` when relative. An empty base is the current directory.
inline std::string InBase(const std::filesystem::path& base, const std::string& name) {
  if (base.empty() || name.empty()) return name;
  return (base / name).string();
}

}  // namespace lumeno::publish
