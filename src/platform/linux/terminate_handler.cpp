// An exception that nobody catches. The C++ runtime's own handler names its type, and for
// that brings its whole symbol demangler into every book (about 60 KB); this one says it in
// a line, after the program's name as started (the C library keeps it), as every other
// message of the viewer does. Linked into the static viewer only.
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static constexpr std::string_view kMessage = ": ended by an exception that was not handled\n";
  std::string_view program = program_invocation_short_name;
  if (program.empty()) program = "lumeno";
  (void)!::write(STDERR_FILENO, program.data(), program.size());
  (void)!::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  std::abort();
}

}  // namespace __gnu_cxx
