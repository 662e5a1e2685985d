#include "platform/log_file.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "core/fault.h"
#include "platform/windows/file_path.h"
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
// root, opens it as the file system allows root). A link made on the Unix side, which Wine
// follows showing no sign of it, is known by the name of the file it opened.
void RefuseAllButAnOrdinaryFile(HANDLE file, const std::wstring& wide, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) {
    if (::GetFileType(file) != FILE_TYPE_DISK) throw Fault(fault_code::kPathFileAccessError);
    throw FaultFromSystemError(::GetLastError(), FileOp::Open, path);
  }
  constexpr DWORD kNotALog =
      FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
  if (::GetFileType(file) != FILE_TYPE_DISK || (info.dwFileAttributes & kNotALog) != 0 ||
      info.nNumberOfLinks > 1 || !OpenedByItsOwnName(file, wide)) {
    throw Fault(fault_code::kPathFileAccessError);
  }
}

HANDLE OpenLog(const std::wstring& wide, DWORD disposition) {
  return ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_DATA | FILE_APPEND_DATA,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The log as it is, else made anew. Never made by opening whatever name is missing: under
// Wine a link to nowhere made on the Unix side is followed, and its target would be made.
// Making a new file takes a name held by anything, such a link too, as taken; a name that
// is taken and yet holds nothing to open is no log.
HANDLE OpenOrMakeLog(const std::wstring& wide, const std::string& path) {
  for (int round = 0; round < 2; ++round) {
    HANDLE file = OpenLog(wide, OPEN_EXISTING);
    if (file != INVALID_HANDLE_VALUE) return file;
    DWORD err = ::GetLastError();
    if (err != ERROR_FILE_NOT_FOUND) throw OpenFault(err, wide, path);
    file = OpenLog(wide, CREATE_NEW);
    if (file != INVALID_HANDLE_VALUE) return file;
    err = ::GetLastError();
    // Another viewer may have made it in between: open it then.
    if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) throw OpenFault(err, wide, path);
  }
  throw Fault(fault_code::kPathFileAccessError);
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
  const std::wstring wide = PathToWrite(path);
  // Others may read and append at the same time; the write goes to the end in one call.
  Handle file(OpenOrMakeLog(wide, path));
  RefuseAllButAnOrdinaryFile(file.get(), wide, path);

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
