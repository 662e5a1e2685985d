#include "terminal/terminal_startup.h"

#include <algorithm>
#include <cstdlib>

#include "terminal/terminal_codes.h"

namespace lumeno::tk {
namespace {

// A name of the xterm family that no other terminal claims for its own.
bool XtermName(std::string_view term) {
  if (!term.starts_with("xterm")) return false;
  for (const std::string_view other : {"xterm-kitty", "xterm-ghostty", "xterm-termite"}) {
    if (term.starts_with(other)) return false;
  }
  return true;
}

}  // namespace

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

TerminalQuestions QuestionsFor(std::string_view term, const TerminalProfile& p) {
  const bool xterm = XtermName(term);
  return {.colours = xterm && p.colors < 256 && !p.directColour, .version = xterm};
}

void TakeAnswers(TerminalProfile& p, const TerminalAnswers& answers) {
  if (answers.colors.value_or(0) >= 256) {
    p.colors = std::max(p.colors, 256);
    p.pairs = std::max(p.pairs, 65536);
  }
  if (answers.directColour) p.directColour = true;
  // XTVERSION answers "XTerm(patch)" in xterm; another name is another terminal, one that
  // xterm's modes are not for. No answer leaves TERM's word.
  if (!answers.version.empty() && !answers.version.starts_with("XTerm(")) {
    p.metaSendsEscapeOn.clear();
    p.metaSendsEscapeOff.clear();
  }
  // An xterm asked to send ESC for Meta, and a terminal that names itself, send Alt+letter
  // as ESC and the letter: a character with the eighth bit is then one typed, such as é.
  if (!p.metaSendsEscapeOn.empty() || !answers.version.empty()) p.metaSetsEighthBit = false;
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
  if (XtermName(term)) {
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
