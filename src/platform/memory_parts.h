// The four raw figures behind the report's memory line, in bytes, as each system measures
// them; 0 where a system cannot tell. MeasureMemory clamps them.
#pragma once

namespace lumeno::platform::memory {

long double HeapFree();         // free space in the heap the program allocates from
long double AvailableMemory();  // memory the system could still give
long double StackLeft();        // stack left below the current frame
long double DataSegmentLeft();  // room for data under the process's limit

}  // namespace lumeno::platform::memory
