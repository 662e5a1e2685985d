/*
 * Lists a directory and tests for ordinary files through the POSIX calls, turning listing errors
 * into faults.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/posix/os_error.h"

namespace lumeno::platform {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

void VisitDirectory(const std::string& directory,
                    const std::function<void(std::string_view name)>& visit) {
  const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) throw FaultFromErrno(errno, FileOp::Search, directory);
  for (;;) {
    // readdir returns null both at the end and on failure, and only an errno cleared beforehand
    // tells them apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) throw FaultFromErrno(errno, FileOp::Search, directory);
      return;
    }
    // The name points into the entry, which the next readdir may overwrite, so visit must copy
    // what it keeps.
    visit(entry->d_name);
  }
}

bool IsOrdinaryFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace lumeno::platform
