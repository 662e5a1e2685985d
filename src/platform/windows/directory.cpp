/*
 * Lists a folder's entries through a callback and tells ordinary files from folders, pipes and
 * devices. Listing reports failures as faults, while the file test answers false for whatever it
 * cannot open or query.
 */
#include "platform/directory.h"

#include <windows.h>

#include "platform/windows/file_path.h"
#include "platform/windows/os_error.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {

void VisitDirectory(const std::string& directory,
                    const std::function<void(std::string_view name)>& visit) {
  // "C:\data" becomes the search pattern "C:\data\*".
  const std::wstring pattern = SystemPath(directory) + L"\\*";
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return;  // not even "." and "..": an empty root
    throw FaultFromSystemError(err, FileOp::Search, directory);
  }
  // Ends the search on every way out, also when `visit` or the fault below throws.
  struct Closer {
    HANDLE handle;
    ~Closer() { ::FindClose(handle); }
  } closer{search};
  // The opening call has already filled `entry`, so the first name is visited before the next is
  // asked for. "." and ".." are passed on like other names.
  do {
    visit(Utf8FromWide(entry.cFileName));
  } while (::FindNextFileW(search, &entry));
  // The loop ends on failure as well as at the end of the folder; only the error code tells them
  // apart. A fault here may follow names already visited.
  const DWORD err = ::GetLastError();
  if (err != ERROR_NO_MORE_FILES) throw FaultFromSystemError(err, FileOp::Search, directory);
}

bool IsOrdinaryFile(const std::string& path) {
  // Opening follows links to what they lead to; a folder needs backup semantics to open.
  const std::wstring wide = SystemPath(path);
  const HANDLE file = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  // The type is checked first, so a pipe or a device is turned down before its attributes are
  // asked for.
  const bool ordinary = ::GetFileType(file) == FILE_TYPE_DISK &&
                        ::GetFileInformationByHandle(file, &info) &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  ::CloseHandle(file);
  return ordinary;
}

}  // namespace lumeno::platform
