// An exception that nobody catches. The C++ runtime's own handler names its type, and for
// that brings its whole symbol demangler into every book (about 60 KB); this one says it in
// a line. Linked into the static viewer only.
#include <cstdlib>

#include <unistd.h>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static constexpr char kMessage[] = "lumeno: ended by an exception that was not handled\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  std::abort();
}

}  // namespace __gnu_cxx
