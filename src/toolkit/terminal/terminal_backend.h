// The backend on a real terminal. Only this part of the program talks to a terminal.
#pragma once

#include <memory>
#include <string>

#include "toolkit/backend.h"

namespace lumeno::tk {

// Starts full-screen mode on the controlling terminal. Returns nullptr with a one-line
// reason in `error` (not a terminal, unknown TERM) and the terminal
// untouched. The terminal is restored when the backend is destroyed, on LeaveFullScreen,
// and on every signal that ends the program.
std::unique_ptr<Backend> OpenTerminalBackend(std::string& error);

}  // namespace lumeno::tk
