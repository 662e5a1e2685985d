// A page has no program file and one directory.
#include "platform/program_path.h"

namespace lumeno::platform {

std::optional<std::string> ProgramFile(const char* /*argv0*/) {
  return std::nullopt;
}

std::optional<std::string> ProgramDirectory(const char* /*argv0*/) {
  return std::nullopt;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  return a == b;
}

}  // namespace lumeno::platform
