// Code positions as the fatal-fault text names them: the same for every run of a program,
// wherever the system loaded it.
#pragma once

#include <cstdint>

namespace lumeno::platform {

// `address` less the load address of the program (or library) that holds it; `address`
// itself where the system cannot say.
std::uintptr_t ProgramOffset(std::uintptr_t address);

}  // namespace lumeno::platform
