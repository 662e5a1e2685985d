// Where the running program lives, so that a book started from elsewhere finds itself.
#pragma once

#include <optional>
#include <string>

namespace lumeno::platform {

// The running executable's own file, as the system knows it (links followed where it can
// say), else from argv[0] when that names a path; nothing when neither tells.
std::optional<std::string> ProgramFile(const char* argv0);

// The directory of the running executable, as the system knows it, else from argv[0] when
// that names a path.
std::optional<std::string> ProgramDirectory(const char* argv0);

// True when both paths name the same directory, however they are spelled.
bool SameDirectory(const std::string& a, const std::string& b);

}  // namespace lumeno::platform
