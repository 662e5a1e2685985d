#include "book/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "core/fault.h"
#include "core/os_error.h"

namespace lumeno::book {

RecordFile::RecordFile(const std::string& path) : path_(path) {
  // Without O_NONBLOCK, a pipe put in the book's place would hold the open until a writer
  // came; it is refused below instead, like anything that is not an ordinary file.
  do {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw FaultFromErrno(errno, FileOp::Open, path);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    throw Fault(fault_code::kPathFileAccessError);
  }
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

RecordFile::~RecordFile() {
  Close();
}

std::int64_t RecordFile::Length() const {
  if (fd_ < 0) throw Fault(fault_code::kIllegalFunctionCall);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw FaultFromErrno(errno, FileOp::Read, path_);
  return static_cast<std::int64_t>(st.st_size);
}

void RecordFile::ReadRecord(std::int64_t number, std::span<std::uint8_t> out) const {
  if (number <= 0) throw Fault(fault_code::kBadRecordNumber);
  if (fd_ < 0) throw Fault(fault_code::kIllegalFunctionCall);
  const auto length = static_cast<std::int64_t>(out.size());
  std::int64_t offset = 0;
  std::int64_t end = 0;
  if (__builtin_mul_overflow(number - 1, length, &offset) ||
      __builtin_add_overflow(offset, length, &end)) {
    throw Fault(fault_code::kOverflow);
  }
  // A regular file answers a whole record in one call; a short count means its end, and
  // the rest reads as zero bytes. Only an interrupted or partial answer before the end
  // (some network file systems) takes a second call.
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FaultFromErrno(errno, FileOp::Read, path_);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
}

void RecordFile::Close() {
  if (fd_ < 0) return;
  // Read-only: nothing can be lost on close, so its result does not matter.
  ::close(std::exchange(fd_, -1));
}

}  // namespace lumeno::book
