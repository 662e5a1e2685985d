#include "platform/reader_files.h"

#include <windows.h>
// windows.h names its own function so (ReplaceFileW): ours is the platform's.
#undef ReplaceFile

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/fault.h"
#include "platform/windows/file_path.h"
#include "platform/windows/os_error.h"
#include "platform/windows/unfinished_file.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

// True for "C:\x", "C:/x" and "\\server\share"; false for "C:x" and "\x", which depend on the
// current folder or drive.
bool Absolute(const std::wstring& path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         path.starts_with(L"\\\\");
}

std::optional<std::wstring> Environment(const wchar_t* name) {
  // This size counts the closing null, the later length does not: "abc" gives 4, then 3. A length
  // of `needed` or more means the variable grew between the calls; an empty variable counts as
  // unset.
  const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring value(needed, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), needed);
  if (length == 0 || length >= needed) return std::nullopt;
  value.resize(length);
  return value;
}

bool WriteAll(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), INT_MAX));
    if (!::WriteFile(file, text.data(), piece, &written, nullptr)) return false;
    // Success with nothing written would loop for ever; it is given an error code of its own,
    // since callers read GetLastError.
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// Where the first folder below the drive or the share ends its name in `path`, a system
// path: after "C:", "\\\\server\\share" or their \\?\ forms.
std::size_t RootLength(const std::wstring& path) {
  std::size_t start = 0;
  bool share = path.starts_with(L"\\\\");
  if (path.starts_with(L"\\\\?\\UNC\\")) {
    start = 8;
  } else if (path.starts_with(L"\\\\?\\")) {
    start = 4;
    share = false;
  } else if (share) {
    start = 2;
  }
  if (!share) return start + 2;
  const std::size_t server = path.find(L'\\', start);
  return server == std::wstring::npos ? path.size() : path.find(L'\\', server + 1);
}

// Every folder of `path` from the top, each made where missing (a new folder under the
// user's own profile is the user's alone already).
void MakeFolders(const std::wstring& path) {
  const std::size_t root = RootLength(path);
  for (std::size_t end = path.find_first_of(L"\\/", root + 1);;
       end = path.find_first_of(L"\\/", end + 1)) {
    const std::wstring folder = path.substr(0, end);
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      throw FaultFromSystemError(::GetLastError(), FileOp::Open, Utf8FromWide(folder));
    }
    if (end == std::wstring::npos) return;
  }
}

// A temporary file written to this long ago and open for nobody's writing was left by a
// write that an ending cut short.
constexpr ULONGLONG kStaleTicks = 2ULL * 10'000'000;  // 100 ns each

std::wstring TemporaryPrefix(const std::wstring& name) {
  return L"." + name + L"-";
}

// Removes the temporary files of `name` that a write of an ended program left in `folder`.
// A live write holds its file open without sharing, so that deleting it fails, and has
// written to it just now; a link or a folder under such a name is left alone.
void RemoveStaleTemporaries(const std::wstring& folder, const std::wstring& name) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      ::FindFirstFileW((folder + L"\\" + TemporaryPrefix(name) + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
  };
  constexpr DWORD kNoFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  do {
    if ((entry.dwFileAttributes & kNoFile) != 0 ||
        ticks(entry.ftLastWriteTime) + kStaleTicks > ticks(now)) {
      continue;
    }
    const std::wstring path = folder + L"\\" + entry.cFileName;
    // Under Wine a link made on the Unix side shows as the file it leads to.
    const HANDLE file = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    if (OpenedByItsOwnName(file, path)) {
      FILE_DISPOSITION_INFO disposition{TRUE};
      ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    ::CloseHandle(file);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

}  // namespace

// The reader's own folder of local application data, as Windows keeps it for each user.
std::optional<std::string> ReaderStateFolder() {
  // An unset, empty or relative value falls through to the profile, so the result never depends on
  // the current folder.
  if (const auto local = Environment(L"LOCALAPPDATA"); local && Absolute(*local)) {
    return Utf8FromWide(*local + L"\\Lumeno");
  }
  if (const auto profile = Environment(L"USERPROFILE"); profile && Absolute(*profile)) {
    return Utf8FromWide(*profile + L"\\AppData\\Local\\Lumeno");
  }
  return std::nullopt;
}

void ReplaceFile(const std::string& folder, const std::string& name, std::string_view text) {
  const std::wstring wideFolder = SystemPath(folder);
  MakeFolders(wideFolder);
  const std::wstring wideName = WideFromUtf8(name);
  RemoveStaleTemporaries(wideFolder, wideName);
  const std::wstring path = wideFolder + L"\\" + wideName;
  const std::wstring temporary = wideFolder + L"\\" + TemporaryPrefix(wideName) +
                                 std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(::GetTickCount64());
  const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw FaultFromSystemError(::GetLastError(), FileOp::Open, Utf8FromWide(temporary));
  }
  // Held until it is about to be renamed: an ending deletes it.
  HoldUnfinishedFile(file);
  const bool written = WriteAll(file, text) && ::FlushFileBuffers(file);
  const DWORD writeError = ::GetLastError();
  ReleaseUnfinishedFile();
  const bool closed = ::CloseHandle(file) != 0;
  const DWORD closeError = ::GetLastError();
  // Renamed over the old file, or over a link in its place, which goes: never followed.
  if (!written || !closed ||
      !::MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = !written ? writeError : !closed ? closeError : ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    throw FaultFromSystemError(error, written ? FileOp::Close : FileOp::Write, Utf8FromWide(path));
  }
}

bool CreateNewFile(const std::string& path, std::string_view text) {
  // A name held by anything, a link that leads nowhere too, is taken.
  const std::wstring wide = PathToWrite(path);
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw FaultFromSystemError(error, FileOp::Open, path);
  }
  const bool written = WriteAll(file, text);
  const DWORD writeError = ::GetLastError();
  const bool closed = ::CloseHandle(file) != 0;
  const DWORD closeError = ::GetLastError();
  if (!written || !closed) {
    ::DeleteFileW(wide.c_str());
    throw FaultFromSystemError(!written ? writeError : closeError, FileOp::Write, path);
  }
  return true;
}

}  // namespace lumeno::platform
