#pragma once

#include <string_view>

namespace lumeno {

// The message of a fault code: empty for 0, "Unprintable error" for a code without one.
std::string_view FaultMessage(int code);

}  // namespace lumeno
