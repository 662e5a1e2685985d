#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/fault.h"
#include "platform/posix/os_error.h"

namespace lumeno::platform {
namespace {

int Fd(std::intptr_t handle) {
  return static_cast<int>(handle);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
  // Without O_NONBLOCK, a pipe put in the book's place would hold the open until a writer
  // came; it is refused below instead, like anything that is not an ordinary file.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FaultFromErrno(errno, FileOp::Open, path);
  handle_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    throw Fault(fault_code::kPathFileAccessError);
  }
}

std::int64_t ReadOnlyFile::Length() const {
  struct stat st {};
  if (::fstat(Fd(handle_), &st) != 0) throw FaultFromErrno(errno, FileOp::Read, path_);
  return static_cast<std::int64_t>(st.st_size);
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const {
  // A regular file answers in one call; a short count means its end. Only an interrupted
  // or partial answer before the end (some network file systems) takes a second call.
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(Fd(handle_), out.data() + got, out.size() - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FaultFromErrno(errno, FileOp::Read, path_);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void ReadOnlyFile::Close() {
  if (handle_ == kClosed) return;
  // Read-only: nothing can be lost on close, so its result does not matter.
  ::close(Fd(std::exchange(handle_, kClosed)));
}

}  // namespace lumeno::platform
