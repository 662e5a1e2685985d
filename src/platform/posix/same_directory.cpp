/*
 * Compares what two paths lead to by device and inode, not by spelling.
 */
#include <sys/stat.h>

#include "platform/program_path.h"

namespace lumeno::platform {

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // A path that stat fails on matches nothing, even itself.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace lumeno::platform
