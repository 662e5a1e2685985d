// The pending fault, as the diagnostic report shows it.
#pragma once

#include <cstdint>
#include <string>

namespace lumeno::faults {

struct FaultState {
  std::int16_t code = 0;        // 0: none pending
  std::int32_t line = 0;        // fault line number of the trap that caught it
  std::int16_t deviceCode = 0;  // last device failure; not reset by a trap
  std::string deviceName;
};

}  // namespace lumeno::faults
