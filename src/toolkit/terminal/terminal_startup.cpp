/*
 * Decides whether the terminal can carry a full screen and collects the strings for leaving and
 * clearing it. CheckTerminal tests both standard streams, the locale, TERM and the terminal's
 * description in that order, and stops at the first failure with a reason in `error`. The
 * description stays loaded just long enough for Capability to copy strings out of it, while the
 * LC_CTYPE chosen on the way stays in force.
 */
#include "toolkit/terminal/terminal_startup.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

namespace lumeno::tk {
namespace {

bool Utf8Characters() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only the character set: numbers and messages keep the "C" conventions.
bool UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (Utf8Characters()) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return Utf8Characters();
}

// tputs gives its output function one character and no context, so the target string is reached
// through this pointer, set only during the call.
std::string* gExpansion = nullptr;

extern "C" int AppendToExpansion(int c) {
  *gExpansion += static_cast<char>(c);
  return c;
}

// A string capability as the bytes to send, its padding ("$<5>") worked out by tputs.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // Null means the terminal lacks the capability, -1 that the name is no string capability; both
  // give an empty string.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string bytes;
  gExpansion = &bytes;
  tputs(value, 1, AppendToExpansion);
  gExpansion = nullptr;
  return bytes;
}

}  // namespace

std::string PrintableTermName(std::string_view name) {
  constexpr std::size_t kLongest = 40;
  std::string out;
  // Goes byte by byte, so a two-byte UTF-8 letter becomes two question marks; control bytes in
  // TERM do not reach the error text.
  for (const char c : name.substr(0, kLongest)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (name.size() > kLongest) out += "...";
  return out;
}

std::optional<TerminalFacts> CheckTerminal(std::string& error) {
  if (!::isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return std::nullopt;
  }
  if (!::isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return std::nullopt;
  }
  if (!UseUtf8Locale()) {
    error = "no UTF-8 locale is available (tried the environment's and C.UTF-8)";
    return std::nullopt;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return std::nullopt;
  }
  const std::string shown = PrintableTermName(term);
  int status = 0;
  // Given a status pointer, setupterm returns on failure instead of printing a message and ending
  // the program.
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    error = status == -1 ? "the terminal database cannot be found (TERM=" + shown + ")"
                         : "unknown terminal type TERM=" + shown;
    return std::nullopt;
  }
  TerminalFacts facts;
  const bool addressable = !Capability("cup").empty();
  facts.restore = std::string(kMouseOff) + Capability("rmkx") + Capability("cnorm") +
                  Capability("sgr0") + Capability("rmcup");
  facts.clear = Capability("clear");
  if (facts.clear.empty()) facts.clear = "\033[H\033[2J";
  // Freed ahead of the `addressable` test, so that both ways out release it; the strings are
  // copies by now.
  del_curterm(cur_term);
  if (!addressable) {
    error = "the terminal type TERM=" + shown + " cannot show a full screen";
    return std::nullopt;
  }
  return facts;
}

}  // namespace lumeno::tk
