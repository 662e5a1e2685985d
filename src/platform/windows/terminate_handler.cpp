// An exception that nobody catches. The C++ runtime's own handler names its type, and for
// that brings its whole symbol demangler into every book; this one says it in a line, after
// the program's name as started, on the reader's own screen: the console is put back first.
// Linked into the static viewer only.
#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "platform/windows/console_restore.h"

namespace {

// The name after the last separator of the command line's first word.
std::string_view ProgramName() {
  const char* started = __argc > 0 && __argv != nullptr ? __argv[0] : nullptr;
  if (started == nullptr || *started == '\0') return "lumeno";
  std::string_view name = started;
  const std::size_t separator = name.find_last_of("\\/");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

void Say(std::string_view text) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

}  // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  lumeno::platform::RestoreConsoleNow();
  Say(ProgramName());
  Say(": ended by an exception that was not handled\n");
  std::abort();
}

}  // namespace __gnu_cxx
