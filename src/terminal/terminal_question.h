// Asking the terminal something: the question written, what comes back gathered until it
// is enough, within a deadline for a terminal that never answers.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal_device.h"

namespace lumeno::tk {

// Writes `question` and returns what the terminal sent back: once `answered` holds for it,
// `deadline` passes, the input ends, or `enough` bytes came (more would be keys, or a
// terminal gone wrong). Empty when the question cannot be written.
std::string AskAndGather(platform::TerminalDevice& device, std::string_view question,
                         std::chrono::steady_clock::time_point deadline, std::size_t enough,
                         const std::function<bool(std::string_view)>& answered);

}  // namespace lumeno::tk
