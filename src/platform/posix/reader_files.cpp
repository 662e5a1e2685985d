#include "platform/reader_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "core/fault.h"
#include "platform/posix/os_error.h"
#include "platform/posix/unfinished_file.h"

namespace lumeno::platform {
namespace {

// Retries a call that a signal interrupted.
template <typename Call>
auto Retried(Call call) {
  // errno counts only after a negative result, so a successful call is not repeated because of an
  // old EINTR.
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// Goes on after partial writes until the text is used up; on false, errno holds the reason.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = Retried([&] { return ::write(fd, text.data(), text.size()); });
    if (n <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for the caller to report.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Every folder of `path` from the top, each made for the user alone where missing.
void MakeFolders(const std::string& path) {
  // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b" when no slash
  // is left and substr takes the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw FaultFromErrno(errno, FileOp::Open, folder);
    }
    if (end == std::string::npos) return;
  }
}

// mkostemp's part of a temporary name.
constexpr std::size_t kUniqueLetters = 6;
// A temporary file written to this long ago by nobody who still holds it was left by a
// write that an ending cut short.
constexpr std::time_t kStaleSeconds = 2;

std::string TemporaryPrefix(const std::string& name) {
  return "." + name + "-";
}

// Removes the temporary files of `name` that a write of an ended program left in `folder`.
// A live write holds a lock on its file and has written to it just now; a link or anything
// else under such a name is left alone.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = TemporaryPrefix(name);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view found = entry->d_name;
    if (found.size() != prefix.size() + kUniqueLetters || !found.starts_with(prefix)) continue;
    const std::string path = folder + "/" + std::string(found);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        opened.st_mtime + kStaleSeconds < std::time(nullptr) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

std::optional<std::string> ReaderStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/lumeno";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/lumeno";
  return std::nullopt;
}

void ReplaceFile(const std::string& folder, const std::string& name, std::string_view text) {
  MakeFolders(folder);
  RemoveStaleTemporaries(folder, name);
  const std::string path = folder + "/" + name;
  std::string temporary = folder + "/" + TemporaryPrefix(name) + std::string(kUniqueLetters, 'X');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw FaultFromErrno(errno, FileOp::Open, temporary);
  // Held until renamed: an ending signal removes it, and the next write leaves it alone.
  HoldUnfinishedFile(temporary);
  ::flock(fd, LOCK_EX);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = !written ? writeError : !closed ? closeError : errno;
    ::unlink(temporary.c_str());
    ReleaseUnfinishedFile();
    throw FaultFromErrno(error, written ? FileOp::Close : FileOp::Write, path);
  }
  ReleaseUnfinishedFile();
}

bool CreateNewFile(const std::string& path, std::string_view text) {
  // O_EXCL takes a name held by a link, even one that leads nowhere, as taken.
  const int fd = Retried([&] {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0644);
  });
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw FaultFromErrno(errno, FileOp::Open, path);
  }
  const bool written = WriteAll(fd, text);
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  // A half-written file is removed, so that a later try does not find the name taken.
  if (!written || !closed) {
    ::unlink(path.c_str());
    throw FaultFromErrno(!written ? writeError : closeError, FileOp::Write, path);
  }
  return true;
}

}  // namespace lumeno::platform
