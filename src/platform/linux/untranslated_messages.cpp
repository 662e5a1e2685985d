// The message lookup of the C library and the C++ runtime. The viewer never sets a locale,
// so every lookup is in the C locale, where the C library answers each message with itself;
// answered so here, its catalogue code stays out of every book (about 50 KB). Linked into
// the static viewer only.
#include <libintl.h>

extern "C" {

char* gettext(const char* message) noexcept {
  return const_cast<char*>(message);
}

char* dcgettext(const char*, const char* message, int) noexcept {
  return const_cast<char*>(message);
}

char* __dcgettext(const char*, const char* message, int) noexcept {
  return const_cast<char*>(message);
}

}  // extern "C"
