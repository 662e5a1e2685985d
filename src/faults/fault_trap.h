// A fault trap: runs a handler so that a fault raised anywhere inside it ends in the report.
#pragma once

#include <functional>

#include "faults/fault_state.h"

namespace lumeno::faults {

// The line number each trapping handler records with the fault it catches, shown in the
// report and the log as "ErLine": it tells which handler the fault arose in.
namespace trap_line {
inline constexpr int kFormLoad = 200;
inline constexpr int kPageListKeyDown = 201;
inline constexpr int kLoadChapter = 1000;
inline constexpr int kOpenBook = 28;
}  // namespace trap_line

// Resets code and line, then runs `body`. A fault it raises is recorded with `faultLine`
// and `report` runs (it never returns). A fault raised by the report itself leaves this
// trap, so the next enclosing trap, or else the fatal-fault handling, gets it: a trap that
// is handling a fault catches no other.
void RunUnderTrap(FaultState& state, int faultLine, const std::function<void()>& body,
                  const std::function<void()>& report);

}  // namespace lumeno::faults
