#include "faults/fault_trap.h"

#include <new>

#include "core/fault.h"

namespace lumeno::faults {
namespace {

void Record(FaultState& state, int code, const std::optional<DeviceFailure>& device,
            int faultLine) {
  state.code = static_cast<std::int16_t>(code);
  state.line = faultLine;
  if (device) {
    state.deviceCode = device->code;
    state.deviceName = device->name;
  }
}

}  // namespace

void RunUnderTrap(FaultState& state, int faultLine, const std::function<void()>& body,
                  const std::function<void()>& report) {
  state.code = 0;
  state.line = 0;
  try {
    body();
    return;
  } catch (const Fault& fault) {
    Record(state, fault.code(), fault.device(), faultLine);
  } catch (const std::bad_alloc&) {
    Record(state, fault_code::kOutOfMemory, std::nullopt, faultLine);
  }
  // Outside the catch blocks, so nothing of the abandoned handler is kept alive; a fault
  // from the report goes straight past this trap.
  report();
}

}  // namespace lumeno::faults
