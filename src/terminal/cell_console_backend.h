// The backend on a console that takes the cells themselves (Windows' before virtual-
// terminal processing): the toolkit's cells go out as cells in the middle of its window,
// keys, clicks and resizes come as the console's records, and plain text as text.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal_device.h"
#include "toolkit/backend.h"

namespace lumeno::terminal {

// Starts the full screen on `device`, its modes saved, whose cell output is `cells`.
// Returns nullptr with a one-line reason in `error` when resizes cannot be watched, the
// console put back. The console is put back when the backend is destroyed, on
// LeaveFullScreen, and on every ending.
std::unique_ptr<tk::Backend> StartCellConsole(std::unique_ptr<platform::TerminalDevice> device,
                                              platform::CellOutput& cells, std::string& error);

}  // namespace lumeno::terminal
