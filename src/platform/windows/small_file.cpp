#include "platform/small_file.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/windows/file_path.h"

namespace lumeno::platform {
namespace {

class OpenFile {
 public:
  // `flags` FILE_FLAG_OPEN_REPARSE_POINT takes a link itself instead of what it leads to.
  OpenFile(const std::string& path, DWORD flags) : path_(SystemPath(path)), flags_(flags) {
    handle_ = ::CreateFileW(path_.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  // The size of the ordinary file open on a disk, as it was when opened; nullopt for no
  // such file (a folder, a link taken itself or, not to be followed, one that led
  // elsewhere, a pipe, a device).
  std::optional<std::size_t> OrdinarySize() const {
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD kNoFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (handle_ == INVALID_HANDLE_VALUE || ::GetFileType(handle_) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle_, &info) || (info.dwFileAttributes & kNoFile) != 0) {
      return std::nullopt;
    }
    if ((flags_ & FILE_FLAG_OPEN_REPARSE_POINT) != 0 && !OpenedByItsOwnName(handle_, path_)) {
      return std::nullopt;
    }
    return static_cast<std::size_t>(static_cast<ULONGLONG>(info.nFileSizeHigh) << 32 |
                                    info.nFileSizeLow);
  }

  // Up to `wanted` bytes, fewer where the file ends first.
  std::optional<std::string> Read(std::size_t wanted) const {
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    while (got < wanted) {
      DWORD n = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(wanted - got, INT_MAX));
      if (!::ReadFile(handle_, bytes.data() + got, piece, &n, nullptr)) return std::nullopt;
      if (n == 0) break;
      got += n;
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  std::wstring path_;
  DWORD flags_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  const OpenFile file(path, 0);
  const std::optional<std::size_t> size = file.OrdinarySize();
  if (!size) return std::nullopt;
  return file.Read(std::min(*size, limit));
}

std::optional<std::string> ReadWholeSmallFile(const std::string& path, std::size_t limit) {
  const OpenFile file(path, FILE_FLAG_OPEN_REPARSE_POINT);
  const std::optional<std::size_t> size = file.OrdinarySize();
  if (!size || *size > limit) return std::nullopt;
  // One byte more than may come: a file that grew since it was opened is too long too.
  std::optional<std::string> bytes = file.Read(limit + 1);
  if (bytes && bytes->size() > limit) return std::nullopt;
  return bytes;
}

}  // namespace lumeno::platform
