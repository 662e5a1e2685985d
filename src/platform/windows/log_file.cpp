#include "platform/log_file.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "core/fault.h"
#include "platform/windows/os_error.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_;
};

// Opening fails with access denied for a read-only log, for a folder under the log's name
// and for a folder we may not write; the first two are a file that may not be opened as
// asked.
Fault OpenFault(DWORD err, const std::wstring& wide, const std::string& path) {
  if (err == ERROR_ACCESS_DENIED && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return Fault(fault_code::kPathFileAccessError);
  }
  return FaultFromSystemError(err, FileOp::Open, path);
}

// Only an ordinary file of one name is a log. The open took a symbolic link or a junction
// itself instead of following it (a reparse point is refused, so the log can never be
// turned into a way of writing some other file), and a pipe or a device is no disk file;
// a hard link's other name may lie anywhere on the volume. A read-only file, which the
// open refuses already, is refused here too where the open let it pass (Wine, run by
// root, opens it as the file system allows root).
void RefuseAllButAnOrdinaryFile(HANDLE file, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) {
    if (::GetFileType(file) != FILE_TYPE_DISK) throw Fault(fault_code::kPathFileAccessError);
    throw FaultFromSystemError(::GetLastError(), FileOp::Open, path);
  }
  constexpr DWORD kNotALog =
      FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
  if (::GetFileType(file) != FILE_TYPE_DISK || (info.dwFileAttributes & kNotALog) != 0 ||
      info.nNumberOfLinks > 1) {
    throw Fault(fault_code::kPathFileAccessError);
  }
}

// A full disk took part of the entry: cut the part off again, so that the log holds only
// whole entries, unless another viewer has appended behind it in the meantime.
void TakeBackTornEntry(HANDLE file, DWORD written) {
  LARGE_INTEGER end{};
  LARGE_INTEGER size{};
  if (!::SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_CURRENT) ||
      !::GetFileSizeEx(file, &size) || size.QuadPart != end.QuadPart || end.QuadPart < written) {
    return;
  }
  LARGE_INTEGER start{};
  start.QuadPart = end.QuadPart - written;
  if (::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) ::SetEndOfFile(file);
}

}  // namespace

void AppendToLogFile(const std::string& path, std::string_view text) {
  const std::wstring wide = WideFromUtf8(path);
  // Others may read and append at the same time; the write goes to the end in one call.
  Handle file(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_DATA | FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) throw OpenFault(::GetLastError(), wide, path);
  RefuseAllButAnOrdinaryFile(file.get(), path);

  // Both offsets all ones: at the end of the file, whatever others appended before.
  OVERLAPPED atEnd{};
  atEnd.Offset = 0xFFFFFFFF;
  atEnd.OffsetHigh = 0xFFFFFFFF;
  const auto length = static_cast<DWORD>(std::min<std::size_t>(text.size(), INT_MAX));
  DWORD written = 0;
  const bool wrote = ::WriteFile(file.get(), text.data(), length, &written, &atEnd) != 0;
  const DWORD writeErr = ::GetLastError();
  if (written > 0 && written != text.size()) TakeBackTornEntry(file.get(), written);
  const bool closed = file.Close();
  const DWORD closeErr = ::GetLastError();
  if (!wrote && written == 0) throw FaultFromSystemError(writeErr, FileOp::Write, path);
  if (written != text.size()) throw Fault(fault_code::kDiskFull);
  if (!closed) throw FaultFromSystemError(closeErr, FileOp::Close, path);
}

}  // namespace lumeno::platform
