#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/fault.h"
#include "platform/posix/os_error.h"

namespace lumeno::platform {
namespace {

// Opening fails with EACCES both for a read-only log and for a folder we may not write;
// the first is a file that may not be opened as asked. A symbolic link is refused (ELOOP),
// so the log can never be turned into a way of writing some other file; so is a FIFO that
// nobody reads (ENXIO, which the non-blocking open gives instead of waiting for a reader).
Fault OpenFault(int err, const std::string& path) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (err == EISDIR || err == ELOOP || err == ENXIO || (err == EACCES && exists)) {
    return Fault(fault_code::kPathFileAccessError);
  }
  return FaultFromErrno(err, FileOp::Open, path);
}

// Only an ordinary file of one name is a log: a FIFO, a device or a socket is refused as
// the symbolic link is, and so is a hard link, whose other name may lie anywhere on the
// file system. The open did not wait (O_NONBLOCK); the write may again.
void RefuseAllButAnOrdinaryFile(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw FaultFromErrno(err, FileOp::Open, path);
  }
  if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
    ::close(fd);
    throw Fault(fault_code::kPathFileAccessError);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// A full disk took part of the entry: cut the part off again, so that the log holds only
// whole entries, unless another viewer has appended behind it in the meantime.
void TakeBackTornEntry(int fd, ssize_t written) {
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat st {};
  if (end < written || ::fstat(fd, &st) != 0 || st.st_size != end) return;
  while (::ftruncate(fd, end - written) != 0 && errno == EINTR) {
  }
}

}  // namespace

void AppendToLogFile(const std::string& path, std::string_view text) {
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) throw OpenFault(errno, path);
  RefuseAllButAnOrdinaryFile(fd, path);
  const ssize_t written = ::write(fd, text.data(), text.size());
  const int writeErr = errno;
  if (written > 0 && static_cast<std::size_t>(written) != text.size())
    TakeBackTornEntry(fd, written);
  const bool closed = ::close(fd) == 0;
  const int closeErr = errno;
  if (written < 0) throw FaultFromErrno(writeErr, FileOp::Write, path);
  if (static_cast<std::size_t>(written) != text.size()) throw Fault(fault_code::kDiskFull);
  // Some file systems report a full disk only when the file is closed.
  if (!closed) throw FaultFromErrno(closeErr, FileOp::Close, path);
}

}  // namespace lumeno::platform
