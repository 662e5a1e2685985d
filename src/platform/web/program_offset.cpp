// WebAssembly code is not loaded at an address: a function's index is the same every run.
#include "platform/program_offset.h"

namespace lumeno::platform {

std::uintptr_t ProgramOffset(std::uintptr_t address) {
  return address;
}

}  // namespace lumeno::platform
