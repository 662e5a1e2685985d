// The profiles of a console that knows its own type (Windows'): no TERM and no terminfo
// entry name it.
#pragma once

#include "platform/terminal_device.h"
#include "terminal/terminal_profile.h"

namespace lumeno::tk {

// For kConsole, the virtual-terminal sequences the console documents: xterm's forms, the
// alternate screen, its own sixteen colours; keys and the mouse come as records, so none
// are read from the byte stream and the mouse is not asked for in it. For kCellConsole,
// nothing at all: the cells go out as cells.
TerminalProfile ConsoleProfile(platform::DeviceKind kind);

}  // namespace lumeno::tk
