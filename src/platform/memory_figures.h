// Memory figures for the report, measured anew each time.
#pragma once

#include <cstdint>

namespace lumeno::platform {

struct MemoryFigures {
  std::int32_t stringSpace;    // free space in the heap
  std::int32_t farMemory;      // memory available to the program
  std::int32_t stackSpace;     // stack left below the current frame
  std::int32_t formDataSpace;  // data segment room left under its limit
};

// Each figure in bytes, 0 to 2147483647.
MemoryFigures MeasureMemory();

}  // namespace lumeno::platform
