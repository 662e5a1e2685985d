#include "core/fault.h"

#include <dlfcn.h>

#include <utility>

#include "core/fault_message.h"

namespace lumeno {

Fault::Fault(int code, std::optional<DeviceFailure> device, SourceLocation where)
    : code_(code), device_(std::move(device)), where_(where) {
  // Not inline, so the return address lies in the code that raised the fault.
  void* const caller = __builtin_return_address(0);
  Dl_info info{};
  const auto raw = reinterpret_cast<std::uintptr_t>(caller);
  address_ = dladdr(caller, &info) != 0 && info.dli_fbase != nullptr
                 ? raw - reinterpret_cast<std::uintptr_t>(info.dli_fbase)
                 : raw;
}

const char* Fault::what() const noexcept {
  return FaultMessage(code_).data();
}

}  // namespace lumeno
