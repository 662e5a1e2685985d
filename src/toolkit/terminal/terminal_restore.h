// Puts the terminal back however the program ends: normal exit, a signal that ends it, a
// crash. Async-signal-safe where it runs from a signal.
#pragma once

#include <string_view>

#include <termios.h>

namespace lumeno::tk {

// Installs (once) handlers for SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL and SIGABRT, and an atexit hook; signals ignored at start stay ignored. Call
// before the terminal library starts, so that none of its own handlers take over.
void InstallTerminalRestore();

// From now on every end writes `sequence` to standard output and puts `modes` back on
// standard input. The sequence is cut at 511 bytes.
void ArmTerminalRestore(std::string_view sequence, const termios& modes);
// The terminal was restored in the ordinary way; ends do nothing to it.
void DisarmTerminalRestore();
// Restores now if armed, then disarms. Safe in a signal handler.
void RestoreTerminalNow();

}  // namespace lumeno::tk
