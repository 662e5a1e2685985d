// What must hold before the full screen starts, and the terminal type's profile. Checking
// sends nothing to the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal_environment.h"
#include "terminal/terminal_answers.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_profile.h"

namespace lumeno::terminal {

// Press and release reports (1000) in the SGR form (1006); terminals without 1006 send X10.
inline constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
inline constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";

// TERM must name a type that can address the cursor, known to the terminfo database or of
// a family with a built-in profile (the database wins). Otherwise nullopt and a one-line
// reason in `error`. A damaged entry gives way to its family's profile, with a one-line
// `warning` that says so.
std::optional<TerminalProfile> CheckTerminal(const platform::TerminalEnvironment& environment,
                                             std::string& error, std::string& warning);

// The charset the locale's words in `environment` say.
Charset LocaleCharsetOf(const platform::TerminalEnvironment& environment);

// What is worth asking the terminal that TERM names: its colours where the entry may
// understate them (an xterm entry of fewer than 256), and whether it is xterm itself,
// whose own Meta mode went out on TERM's word.
TerminalQuestions QuestionsFor(std::string_view term, const TerminalProfile& profile);
// The profile as the terminal's answers correct it: the PC palette where it reported 256
// colours or more, or red, green and blue; no xterm Meta mode where it named itself as
// another terminal (the caller undoes what went out).
void TakeAnswers(TerminalProfile& profile, const TerminalAnswers& answers);

// What takes the full screen: the alternate screen, keypad transmit, the line-drawing set
// where it is used, ESC for Meta, the mouse.
std::string EnterSequence(const TerminalProfile& profile, bool lineDrawing);
// Everything that puts the terminal's modes back, for emergencies.
std::string RestoreSequence(const TerminalProfile& profile);
// The same for the time before EnterSequence went out: without xterm's restore of its Meta
// setting, whose save was not sent yet (a restore without a save turns the setting off).
std::string RestoreSequenceBeforeEntering(const TerminalProfile& profile);

// TERM as it may be shown in a message: printable ASCII only, and short.
std::string PrintableTermName(std::string_view name);

}  // namespace lumeno::terminal
