// A fresh folder of its own for one test, under the system's temporary folder, removed
// with everything in it when it goes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lumeno::testing {

class TempFolder {
 public:
  TempFolder() {
    static int count = 0;
    path_ =
        std::filesystem::temp_directory_path() /
        ("lumeno-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { RemoveTree(L"\\\\?\\" + path_.native()); }

  const std::filesystem::path& path() const { return path_; }
  // A path in the folder as the platform layer takes paths: UTF-8.
  std::string In(std::u8string_view name) const {
    const std::u8string full = (path_ / name).u8string();
    return std::string(full.begin(), full.end());
  }

 private:
  // Everything under `path` (in the \\?\ form, so at any depth), read-only files too.
  static void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring inner = path + L"\\" + name;
        ::SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
        const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                            (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        if (folder) {
          RemoveTree(inner);
        } else if (!::DeleteFileW(inner.c_str())) {
          ::RemoveDirectoryW(inner.c_str());  // a link to a folder
        }
      } while (::FindNextFileW(search, &entry));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(path.c_str());
  }

  std::filesystem::path path_;
};

// A symbolic link `link` to `target`, both relative to `folder`, made on the Unix side as a
// reader there would make it, in the place of whatever had that name: under Wine a Windows program
// may start a Unix one, though it gets no handle to wait on, so the command leaves a mark when
// done. False where no link can be made so (Windows itself).
inline bool MakeUnixLink(const std::filesystem::path& folder, const std::string& target,
                         const std::string& link) {
  const std::string script =
      "rm -f '" + link + "' && ln -s '" + target + "' '" + link + "' && : > link-made";
  std::wstring command = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
    return false;
  }
  if (process.hThread != nullptr) ::CloseHandle(process.hThread);
  if (process.hProcess != nullptr) ::CloseHandle(process.hProcess);
  const std::wstring mark = (folder / "link-made").native();
  for (int tries = 0; tries < 200; ++tries) {
    if (::DeleteFileW(mark.c_str())) return true;
    ::Sleep(25);
  }
  return false;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lumeno::testing
