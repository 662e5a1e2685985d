/*
 * Turns an address inside a loaded module into its distance from that module's load address, which
 * does not depend on where the module was loaded.
 */
#include "platform/program_offset.h"

#include <windows.h>

namespace lumeno::platform {

std::uintptr_t ProgramOffset(std::uintptr_t address) {
  // A module's handle is its load address.
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(address), &module)) {
    // An address in no module comes back unchanged.
    return address;
  }
  return address - reinterpret_cast<std::uintptr_t>(module);
}

}  // namespace lumeno::platform
