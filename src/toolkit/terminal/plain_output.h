// The plain screen after the full screen is gone: lines of text and a wait for one key.
#pragma once

#include <string_view>

namespace lumeno::tk {

// Writes bytes to standard output as they are (terminal control strings, UTF-8 text).
void WriteToTerminal(std::string_view bytes);
// Only when input and output are terminals: a short pause, type-ahead discarded, then one
// key read without echo; the modes are put back afterwards, also if a signal ends the wait.
void WaitForOneKey();
// The short pause, then what was typed meanwhile is dropped.
void DiscardTypeAhead();

}  // namespace lumeno::tk
