// The code of the fault that an action raises, 0 when it raises none.
#pragma once

#include <functional>

#include "core/fault.h"

namespace lumeno::testing {

inline int FaultCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.code();
  }
  return 0;
}

}  // namespace lumeno::testing
