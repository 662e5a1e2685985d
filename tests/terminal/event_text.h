// Events as one line of text, for the probe's status row and for test failure messages.
#pragma once

#include <string>

#include "core/input_event.h"

namespace lumeno::terminal {

// "key Down shift=0 ctrl=0 alt=0", "key Char 'a' 97 shift=0 ctrl=1 alt=0",
// "mouse press left 12,40 shift=0 ctrl=0 alt=0" (row, column).
std::string EventText(const InputEvent& event);

}  // namespace lumeno::terminal
