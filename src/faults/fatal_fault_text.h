// The line that tells a fault nothing caught: its message and where it arose.
#pragma once

#include <string>

#include "core/fault.h"

namespace lumeno::faults {

// "<message> in line <n> of module <file name without folder and ending> at address 0x<hex>".
std::string FatalFaultLine(const Fault& fault);

}  // namespace lumeno::faults
