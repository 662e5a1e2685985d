#include "platform/program_path.h"

#include <array>
#include <string_view>

#include <sys/auxv.h>
#include <unistd.h>

namespace lumeno::platform {
namespace {

std::optional<std::string> DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  if (slash == 0) return std::string("/");
  return path.substr(0, slash);
}

}  // namespace

// From /proc/self/exe, else from the path the program was started by (which needs no
// /proc), else from argv[0] when it holds a separator (otherwise a PATH search found it).
std::optional<std::string> ProgramFile(const char* argv0) {
  std::array<char, 4096> link{};
  const ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size() - 1);
  if (length > 0) return std::string(link.data(), static_cast<std::size_t>(length));
  if (const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN))) {
    if (*started != '\0') return std::string(started);
  }
  if (argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
    return std::string(argv0);
  }
  return std::nullopt;
}

std::optional<std::string> ProgramDirectory(const char* argv0) {
  const std::optional<std::string> file = ProgramFile(argv0);
  return file ? DirectoryOf(*file) : std::nullopt;
}

}  // namespace lumeno::platform
