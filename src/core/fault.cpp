#include "core/fault.h"

#include <utility>

#include "core/fault_message.h"

namespace lumeno {

Fault::Fault(int code, std::optional<DeviceFailure> device, SourceLocation where)
    : code_(code), device_(std::move(device)), where_(where) {
  // Not inline, so the return address lies in the code that raised the fault.
  address_ = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

const char* Fault::what() const noexcept {
  return FaultMessage(code_).data();
}

}  // namespace lumeno
