// A failed assertion of the C library's own. Its handler formats the report through the
// message catalogue and the wide-character printf, which bring their code into every book
// (about 30 KB); this one writes the same line itself and ends the same way. Linked into the
// static viewer only.

// The C library declares its handler only where assertions are on.
#undef NDEBUG
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace {

void Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

// "lumeno: file:12: function: Assertion `expression' failed.", as the C library says it.
// Nothing is allocated: the heap may be what failed.
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept {
  char digits[12];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + line % 10);
    line /= 10;
  } while (line != 0);
  const std::string_view program = program_invocation_short_name;
  if (!program.empty()) {
    Say(program);
    Say(": ");
  }
  Say(file);
  Say(":");
  Say(std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
  Say(": ");
  if (function != nullptr) {
    Say(function);
    Say(": ");
  }
  Say("Assertion `");
  Say(assertion);
  Say("' failed.\n");
  std::abort();
}
