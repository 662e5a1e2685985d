// The report's figures from the WebAssembly memory: the heap, what it may still grow to,
// and the stack.
#include "platform/memory_parts.h"

#include <emscripten/heap.h>
#include <emscripten/stack.h>
#include <malloc.h>

namespace lumeno::platform::memory {
namespace {

// What the memory may still grow by.
long double Growth() {
  return static_cast<long double>(emscripten_get_heap_max()) -
         static_cast<long double>(emscripten_get_heap_size());
}

}  // namespace

long double HeapFree() {
  return static_cast<long double>(mallinfo().fordblks);
}

long double AvailableMemory() {
  return HeapFree() + Growth();
}

long double StackLeft() {
  return static_cast<long double>(emscripten_stack_get_current()) -
         static_cast<long double>(emscripten_stack_get_end());
}

long double DataSegmentLeft() {
  return Growth();
}

}  // namespace lumeno::platform::memory
