/*
 * Turns a run-time address into its distance from the load base of the module that holds it, or
 * returns it unchanged when no module is found.
 */
#include "platform/program_offset.h"

#include <dlfcn.h>

namespace lumeno::platform {

std::uintptr_t ProgramOffset(std::uintptr_t address) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fbase == nullptr) {
    return address;
  }
  return address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace lumeno::platform
