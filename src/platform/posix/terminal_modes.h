// The terminal driver's modes for the full screen. Pure.
#pragma once

#include <termios.h>

#include "platform/posix/terminal_restore.h"

namespace lumeno::platform {

// Every byte as it comes, no echo, no signals from keys (Ctrl+C is a key and the program
// restores the terminal itself), Enter as carriage return, all eight bits.
termios RawModes(const termios& saved);
// Raw modes for standard input, and output exactly as written on standard output's
// terminal where that is another one.
TerminalModes RunningModes(const TerminalModes& saved);

}  // namespace lumeno::platform
