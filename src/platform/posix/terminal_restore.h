// Puts the terminal back however the program ends: normal exit, a signal that ends it, a
// crash; and while it is stopped (SIGTSTP), taking it again when it goes on. Async-signal-
// safe where it runs from a signal.
#pragma once

#include <optional>
#include <string_view>

#include <termios.h>

namespace lumeno::platform {

// The driver modes of the terminals in use: standard input's, and standard output's where
// that is another terminal.
struct TerminalModes {
  termios input{};
  bool hasOutput = false;
  termios output{};
};

// The modes now, read from standard input and output; nullopt when standard input's
// cannot be read.
std::optional<TerminalModes> CurrentModes();
// Sets them; safe in a signal handler.
void ApplyModes(const TerminalModes& modes);

// Installs (once) handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL and SIGABRT, SIGTSTP, and an atexit hook; signals ignored at start stay ignored.
void InstallTerminalRestore();

// From now on every end and every stop writes `sequence` to standard output and puts
// `saved` back. After a stop the program goes on with `resume` written and `running` set,
// and a SIGWINCH sent to itself so that the screen is drawn afresh. Sequences are cut at
// 511 bytes.
void ArmTerminalRestore(std::string_view sequence, const TerminalModes& saved,
                        std::string_view resume, const TerminalModes& running);
// The terminal was restored in the ordinary way; ends do nothing to it.
void DisarmTerminalRestore();
// Restores now if armed, then disarms. Safe in a signal handler.
void RestoreTerminalNow();

}  // namespace lumeno::platform
