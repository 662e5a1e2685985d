// The backend on a real terminal: the toolkit's screen drawn through the screen writer, its
// input decoded, over the platform's terminal device.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal_device.h"
#include "platform/terminal_environment.h"
#include "terminal/terminal_answers.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_profile.h"
#include "toolkit/backend.h"

namespace lumeno::terminal {

// Starts full-screen mode on the controlling terminal, of the type and locale that
// `environment` names. Returns nullptr with a one-line reason in `error` (not a terminal,
// unknown TERM) and the terminal untouched; `warning` says what was made good (a damaged
// terminfo entry). The terminal is restored when the backend is destroyed, on
// LeaveFullScreen, and on every signal that ends the program.
std::unique_ptr<tk::Backend> OpenTerminalBackend(const platform::TerminalEnvironment& environment,
                                                 std::string& error, std::string& warning);

// The same on `device`, its modes saved, for a terminal of `profile` whose locale says
// `locale`. Nothing waits for the terminal: where the locale is not UTF-8 the terminal is
// asked whether it is, and so it is what `questions` ask, with the first screen; the
// answers correct the charset and the profile when they come.
std::unique_ptr<tk::Backend> StartFullScreen(std::unique_ptr<platform::TerminalDevice> device,
                                             TerminalProfile profile, Charset locale,
                                             std::string& error,
                                             const TerminalQuestions& questions = {});

}  // namespace lumeno::terminal
