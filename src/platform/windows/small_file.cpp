#include "platform/small_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/wide_text.h"

namespace lumeno::platform {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  // Opening follows a link to what it leads to, as a terminal description's link must be.
  const std::wstring wide = WideFromUtf8(path);
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> text;
  LARGE_INTEGER size{};
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size)) {
    // The size read is the size the file had when opened.
    const std::size_t wanted = std::min(static_cast<std::size_t>(size.QuadPart), limit);
    std::string bytes(wanted, '\0');
    std::size_t got = 0;
    bool failed = false;
    while (got < wanted) {
      DWORD n = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(wanted - got, 1u << 30));
      if (!::ReadFile(file, bytes.data() + got, piece, &n, nullptr)) {
        failed = true;
        break;
      }
      if (n == 0) break;
      got += n;
    }
    if (!failed) {
      bytes.resize(got);
      text = std::move(bytes);
    }
  }
  ::CloseHandle(file);
  return text;
}

}  // namespace lumeno::platform
