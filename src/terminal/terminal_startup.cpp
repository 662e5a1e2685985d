#include "terminal/terminal_startup.h"

#include <algorithm>
#include <utility>

#include "terminal/terminal_codes.h"
#include "terminal/terminal_families.h"
#include "terminal/terminfo_database.h"

namespace lumeno::terminal {

std::string PrintableTermName(std::string_view name) {
  constexpr std::size_t kLongest = 40;
  std::string out;
  for (const char c : name.substr(0, kLongest)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (name.size() > kLongest) out += "...";
  return out;
}

Charset LocaleCharsetOf(const platform::TerminalEnvironment& environment) {
  return LocaleCharset(environment.lcAll.c_str(), environment.lcCtype.c_str(),
                       environment.lang.c_str());
}

std::string EnterSequence(const TerminalProfile& p, bool lineDrawing) {
  std::string out;
  out.reserve(p.smcup.size() + p.smkx.size() + p.enacs.size() + p.metaSendsEscapeOn.size() +
              kMouseOn.size());
  out += WithoutPadding(p.smcup);
  out += WithoutPadding(p.smkx);
  if (lineDrawing) out += WithoutPadding(p.enacs);
  out += p.metaSendsEscapeOn;
  if (p.mouseReports) out += kMouseOn;
  return out;
}

namespace {

std::string Restore(const TerminalProfile& p, std::string_view metaOff) {
  // One string with room for all (as EnterSequence's): no growing as it is made.
  std::string out;
  out.reserve(kMouseOff.size() + metaOff.size() + p.rmkx.size() + p.cnorm.size() + p.rmacs.size() +
              p.sgr0.size() + p.rmcup.size());
  if (p.mouseReports) out += kMouseOff;
  out += metaOff;
  for (const std::string* code : {&p.rmkx, &p.cnorm, &p.rmacs, &p.sgr0, &p.rmcup}) {
    out += WithoutPadding(*code);
  }
  return out;
}

}  // namespace

std::string RestoreSequence(const TerminalProfile& p) {
  return Restore(p, p.metaSendsEscapeOff);
}

std::string RestoreSequenceBeforeEntering(const TerminalProfile& p) {
  return Restore(p, {});
}

TerminalQuestions QuestionsFor(std::string_view term, const TerminalProfile& p) {
  const bool xterm = FamilyOf(term).xterm;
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
  // A terminal that names itself sends Alt+letter as ESC and the letter: a character with
  // the eighth bit is then one typed, such as é.
  if (!answers.version.empty()) p.metaSetsEighthBit = false;
}

std::optional<TerminalProfile> CheckTerminal(const platform::TerminalEnvironment& environment,
                                             std::string& error, std::string& warning) {
  const std::string& term = environment.term;
  if (term.empty()) {
    error = "TERM is not set, so the terminal type is unknown";
    return std::nullopt;
  }
  const std::string shown = PrintableTermName(term);
  const TerminalFamily family = FamilyOf(term);
  TerminfoLookup lookup =
      ReadTerminfo(term, {environment.terminfo, environment.home, environment.terminfoDirs});
  // The profile is worked on where the lookup put it, and moved once, at the end.
  std::optional<TerminalProfile>& profile = lookup.profile;
  if (!profile) profile = BuiltinProfile(term);
  if (lookup.outcome == TerminfoLookup::Outcome::kDamaged) {
    const std::string entry = "the terminfo entry for TERM=" + shown + " is damaged";
    if (!profile) {
      error = entry + ", and no built-in profile fits the type";
      return std::nullopt;
    }
    warning = entry + "; the built-in profile of its family is used";
  }
  if (!profile && lookup.outcome == TerminfoLookup::Outcome::kNoScreen) {
    error = "the terminal type TERM=" + shown + " cannot show a full screen";
    return std::nullopt;
  }
  if (!profile) {
    error = "unknown terminal type TERM=" + shown;
    return std::nullopt;
  }
  profile->mouseReports = profile->mouseReports || family.mouse;
  // The terminal's own word that it takes colours as red, green and blue.
  if (environment.colorterm == "truecolor" || environment.colorterm == "24bit") {
    profile->directColour = true;
  }
  // An xterm left as installed sends Alt+letter with the eighth bit set; while the viewer
  // runs it is asked to send ESC first, and its own setting is saved and put back. Alt
  // then comes as ESC, and a character with the eighth bit is one typed, such as é.
  if (family.xterm) {
    profile->metaSendsEscapeOn = "\033[?1036s\033[?1036h";
    profile->metaSendsEscapeOff = "\033[?1036r";
    profile->metaSetsEighthBit = false;
  }
  if (profile->cup.empty()) {
    error = "the terminal type TERM=" + shown + " cannot show a full screen";
    return std::nullopt;
  }
  return std::move(profile);
}

}  // namespace lumeno::terminal
