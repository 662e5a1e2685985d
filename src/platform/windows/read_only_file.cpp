#include "platform/read_only_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/fault.h"
#include "platform/windows/file_path.h"
#include "platform/windows/os_error.h"

namespace lumeno::platform {
namespace {

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
  // Others may go on reading, writing, renaming or deleting it: the book only reads.
  const std::wstring wide = SystemPath(path);
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    // A folder cannot be opened as a file at all: refused as on other systems.
    if (err == ERROR_ACCESS_DENIED && IsDirectory(wide))
      throw Fault(fault_code::kPathFileAccessError);
    throw FaultFromSystemError(err, FileOp::Open, path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  // A pipe or a device (CON, NUL, a serial port) under the book's name has no records.
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    Close();
    throw Fault(fault_code::kPathFileAccessError);
  }
}

std::int64_t ReadOnlyFile::Length() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Handle(handle_), &size)) {
    throw FaultFromSystemError(::GetLastError(), FileOp::Read, path_);
  }
  return size.QuadPart;
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const {
  // One call for a stretch inside the file; a short count means its end.
  std::size_t got = 0;
  while (got < out.size()) {
    const auto at = static_cast<std::uint64_t>(offset) + got;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
    DWORD n = 0;
    if (!::ReadFile(Handle(handle_), out.data() + got, wanted, &n, &where)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      throw FaultFromSystemError(err, FileOp::Read, path_);
    }
    if (n == 0) break;
    got += n;
  }
  return got;
}

void ReadOnlyFile::Close() {
  if (handle_ == kClosed) return;
  // Read-only: nothing can be lost on close, so its result does not matter.
  ::CloseHandle(Handle(std::exchange(handle_, kClosed)));
}

}  // namespace lumeno::platform
