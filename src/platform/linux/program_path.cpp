#include "platform/program_path.h"

#include <array>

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
// /proc), else from argv[0].
std::optional<std::string> ProgramDirectory(const char* argv0) {
  std::array<char, 4096> link{};
  const ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size() - 1);
  if (length > 0) return DirectoryOf(std::string(link.data(), static_cast<std::size_t>(length)));
  if (const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN))) {
    if (auto directory = DirectoryOf(started)) return directory;
  }
  if (argv0 != nullptr) return DirectoryOf(argv0);
  return std::nullopt;
}

}  // namespace lumeno::platform
