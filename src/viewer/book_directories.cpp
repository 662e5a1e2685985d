/*
 * Lists the current directory first and adds the program's only when it is known and different, so
 * neither is searched twice.
 */
#include "viewer/book_directories.h"

#include "platform/program_path.h"

namespace lumeno::viewer {

std::vector<std::string> BookDirectories(const std::optional<std::string>& programDirectory) {
  std::vector<std::string> directories{"."};
  if (programDirectory && !platform::SameDirectory(".", *programDirectory)) {
    directories.push_back(*programDirectory);
  }
  return directories;
}

}  // namespace lumeno::viewer
