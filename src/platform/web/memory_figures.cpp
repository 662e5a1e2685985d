// The report's figures from the WebAssembly memory: the heap, what it may still grow to,
// and the stack.
#include "platform/memory_figures.h"

#include <emscripten/heap.h>
#include <emscripten/stack.h>
#include <malloc.h>

#include <algorithm>
#include <limits>

namespace lumeno::platform {
namespace {

std::int32_t Clamp(double bytes) {
  constexpr auto kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::clamp(bytes, 0.0, kMax));
}

}  // namespace

MemoryFigures MeasureMemory() {
  const struct mallinfo info = mallinfo();
  const auto heapFree = static_cast<double>(info.fordblks);
  const auto growth = static_cast<double>(emscripten_get_heap_max()) -
                      static_cast<double>(emscripten_get_heap_size());
  const auto stackLeft = static_cast<double>(emscripten_stack_get_current()) -
                         static_cast<double>(emscripten_stack_get_end());
  return MemoryFigures{
      .stringSpace = Clamp(heapFree),
      .farMemory = Clamp(heapFree + growth),
      .stackSpace = Clamp(stackLeft),
      .formDataSpace = Clamp(growth),
  };
}

}  // namespace lumeno::platform
