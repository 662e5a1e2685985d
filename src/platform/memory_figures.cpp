/*
 * Narrows the system's four long double readings to 32-bit byte counts, holding no state between
 * calls.
 */
#include "platform/memory_figures.h"

#include <algorithm>
#include <limits>

#include "platform/memory_parts.h"

namespace lumeno::platform {
namespace {

std::int32_t Clamp(long double bytes) {
  constexpr auto kMax = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
  // Clamped before the cast, which is undefined out of range: -4096 gives 0, 3221225472 gives
  // 2147483647.
  return static_cast<std::int32_t>(std::clamp(bytes, 0.0L, kMax));
}

}  // namespace

MemoryFigures MeasureMemory() {
  return MemoryFigures{
      .stringSpace = Clamp(memory::HeapFree()),
      .farMemory = Clamp(memory::AvailableMemory()),
      .stackSpace = Clamp(memory::StackLeft()),
      .formDataSpace = Clamp(memory::DataSegmentLeft()),
  };
}

}  // namespace lumeno::platform
