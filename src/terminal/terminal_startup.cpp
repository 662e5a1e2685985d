#include "terminal/terminal_startup.h"

#include <cstdlib>

#include "terminal/terminal_codes.h"

namespace lumeno::tk {

std::string PrintableTermName(std::string_view name) {
  constexpr std::size_t kLongest = 40;
  std::string out;
  for (const char c : name.substr(0, kLongest)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (name.size() > kLongest) out += "...";
  return out;
}

std::string EnterSequence(const TerminalProfile& p, bool lineDrawing) {
  return WithoutPadding(p.smcup) + WithoutPadding(p.smkx) +
         (lineDrawing ? WithoutPadding(p.enacs) : std::string()) + p.metaSendsEscapeOn +
         std::string(p.mouseReports ? kMouseOn : std::string_view());
}

std::string RestoreSequence(const TerminalProfile& p) {
  return std::string(p.mouseReports ? kMouseOff : std::string_view()) + p.metaSendsEscapeOff +
         WithoutPadding(p.rmkx) + WithoutPadding(p.cnorm) + WithoutPadding(p.rmacs) +
         WithoutPadding(p.sgr0) + WithoutPadding(p.rmcup);
}

std::string RestoreSequenceBeforeEntering(const TerminalProfile& p) {
  TerminalProfile unsaved = p;
  unsaved.metaSendsEscapeOff.clear();
  return RestoreSequence(unsaved);
}

std::optional<TerminalProfile> CheckTerminal(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return std::nullopt;
  }
  const std::string shown = PrintableTermName(term);
  std::optional<TerminalProfile> profile = ReadTerminfo(term);
  if (!profile) profile = BuiltinProfile(term);
  if (!profile) {
    error = "unknown terminal type TERM=" + shown;
    return std::nullopt;
  }
  // The terminal's own word that it takes colours as red, green and blue.
  if (const char* colorterm = std::getenv("COLORTERM")) {
    const std::string_view word = colorterm;
    if (word == "truecolor" || word == "24bit") profile->directColour = true;
  }
  // An xterm left as installed sends Alt+letter with the eighth bit set; while the viewer
  // runs it is asked to send ESC first, and its own setting is saved and put back.
  if (std::string_view(term).substr(0, 5) == "xterm") {
    profile->metaSendsEscapeOn = "\033[?1036s\033[?1036h";
    profile->metaSendsEscapeOff = "\033[?1036r";
  }
  if (profile->cup.empty()) {
    error = "the terminal type TERM=" + shown + " cannot show a full screen";
    return std::nullopt;
  }
  return profile;
}

}  // namespace lumeno::tk
