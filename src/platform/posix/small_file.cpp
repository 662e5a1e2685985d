#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumeno::platform {
namespace {

class OpenFile {
 public:
  // Without O_NONBLOCK a pipe in the file's place would hold the open until a writer came.
  OpenFile(const std::string& path, int flags) {
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags);
    } while (fd_ < 0 && errno == EINTR);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // The size of the regular file open, as it was when opened; nullopt for no such file.
  std::optional<std::size_t> RegularSize() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(st.st_size);
  }

  // Up to `wanted` bytes, fewer where the file ends first.
  std::optional<std::string> Read(std::size_t wanted) const {
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = ::read(fd_, bytes.data() + got, wanted - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  const OpenFile file(path, 0);
  const std::optional<std::size_t> size = file.RegularSize();
  if (!size) return std::nullopt;
  return file.Read(*size < limit ? *size : limit);
}

std::optional<std::string> ReadWholeSmallFile(const std::string& path, std::size_t limit) {
  const OpenFile file(path, O_NOFOLLOW);
  const std::optional<std::size_t> size = file.RegularSize();
  if (!size || *size > limit) return std::nullopt;
  // One byte more than may come: a file that grew since it was opened is too long too.
  std::optional<std::string> bytes = file.Read(limit + 1);
  if (bytes && bytes->size() > limit) return std::nullopt;
  return bytes;
}

}  // namespace lumeno::platform
