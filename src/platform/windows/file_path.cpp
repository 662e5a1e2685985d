#include "platform/windows/file_path.h"

#include <optional>

#include "core/fault.h"
#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

// CreateDirectoryW's limit, the lowest of the file calls: a path as long goes as \\?\.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

// Calls `fill(buffer, size)`, a call that answers the size it needs when `size` is too
// small, until the text fits; nullopt when it fails.
template <typename Fill>
std::optional<std::wstring> GrownText(Fill fill) {
  std::wstring text(MAX_PATH, L'\0');
  for (int round = 0; round < 4; ++round) {
    const DWORD length = fill(text.data(), static_cast<DWORD>(text.size()));
    if (length == 0) return std::nullopt;
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length + 1);
  }
  return std::nullopt;
}

std::optional<std::wstring> FinalPath(HANDLE handle) {
  // The NT form: it names every volume, one without a drive letter too.
  return GrownText([handle](wchar_t* buffer, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
  });
}

// The folder part without its last separator, but for a drive's root ("C:\\").
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L'\\');
  if (separator == std::wstring::npos) return {};
  if (separator > 0 && path[separator - 1] == L':') return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

std::wstring WithoutLastSeparator(std::wstring path) {
  if (path.ends_with(L'\\')) path.pop_back();
  return path;
}

std::wstring NameOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L'\\');
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring WithoutLongForm(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
  const std::optional<std::wstring> full = GrownText([&wide](wchar_t* buffer, DWORD size) {
    return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
  });
  if (!full) return wide;
  // A device's name (NUL, CON) comes back as \\.\NUL.
  if (full->size() < kPlainPathLimit || full->starts_with(L"\\\\.\\")) return *full;
  if (full->starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full->substr(2);
  return L"\\\\?\\" + *full;
}

std::wstring PathToWrite(const std::string& path) {
  std::wstring system = SystemPath(path);
  const std::optional<std::wstring> windows = GrownText(
      [](wchar_t* buffer, DWORD size) { return ::GetSystemWindowsDirectoryW(buffer, size); });
  if (windows && SameText(WithoutLongForm(FolderOf(system)), *windows)) {
    throw Fault(fault_code::kPathFileAccessError);
  }
  return system;
}

bool OpenedByItsOwnName(HANDLE file, const std::wstring& path) {
  const std::optional<std::wstring> opened = FinalPath(file);
  if (!opened) return true;
  // The folder, as the same call names it when opened by the folder's own name: a link on
  // the way to the folder leads there alike.
  const HANDLE folder = ::CreateFileW(FolderOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::optional<std::wstring> folderPath = FinalPath(folder);
  ::CloseHandle(folder);
  if (!folderPath || WithoutLastSeparator(FolderOf(*opened)) != WithoutLastSeparator(*folderPath)) {
    return false;
  }
  // The name as the folder holds it; the open file's own name must be that one, letter for
  // letter (a link on a file system that tells case apart may lead to the same name in
  // other letters).
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW(path.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return NameOf(*opened) == entry.cFileName;
}

}  // namespace lumeno::platform
