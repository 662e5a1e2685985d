// The profile of a console that knows its own type (Windows' with virtual-terminal
// processing): no TERM and no terminfo entry name it.
#pragma once

#include "terminal/terminal_profile.h"

namespace lumeno::terminal {

// The virtual-terminal sequences the console documents: xterm's forms, the alternate
// screen, its own sixteen colours; keys and the mouse come as records, so none are read
// from the byte stream and the mouse is not asked for in it.
TerminalProfile ConsoleProfile();

}  // namespace lumeno::terminal
