// An exception that nobody catches. The C++ runtime's own handler names its type, and for
// that brings its whole symbol demangler into every book; this one says it in a line, on
// the reader's own screen: the console is put back first. Linked into the static viewer
// only.
#include <windows.h>

#include <cstdlib>

#include "platform/windows/console_restore.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  lumeno::platform::RestoreConsoleNow();
  static constexpr char kMessage[] = "lumeno: ended by an exception that was not handled\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof kMessage - 1, &written, nullptr);
  std::abort();
}

}  // namespace __gnu_cxx
