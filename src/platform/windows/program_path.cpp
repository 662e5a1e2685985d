#include "platform/program_path.h"

#include <windows.h>

#include <string_view>

#include "platform/windows/file_path.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

std::optional<std::string> DirectoryOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return std::nullopt;
  // A drive's root keeps its separator ("C:\"), as does a path from the root ("\").
  if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

// A folder's identity: its volume and its index there.
std::optional<std::pair<DWORD, ULONGLONG>> FolderIdentity(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  const HANDLE folder = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(folder, &info) != 0;
  ::CloseHandle(folder);
  if (!known) return std::nullopt;
  return std::pair{info.dwVolumeSerialNumber,
                   static_cast<ULONGLONG>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

}  // namespace

// From the path Windows loaded the program from, in any script; else from argv[0] when it
// holds a separator.
std::optional<std::string> ProgramFile(const char* argv0) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) break;
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    if (path.size() >= 32768) break;  // longer than any path the system takes
    path.resize(path.size() * 2);
  }
  if (argv0 != nullptr && std::string_view(argv0).find_first_of("\\/") != std::string_view::npos) {
    return std::string(argv0);
  }
  return std::nullopt;
}

std::optional<std::string> ProgramDirectory(const char* argv0) {
  const std::optional<std::string> file = ProgramFile(argv0);
  return file ? DirectoryOf(*file) : std::nullopt;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  const auto first = FolderIdentity(a);
  return first && first == FolderIdentity(b);
}

}  // namespace lumeno::platform
