// The single-precision and 16-bit arithmetic that decides record numbers and counts.
#pragma once

#include <cstdint>
#include "core/source_location.h"

namespace lumeno {

// Round to the nearest whole number, a half to the even neighbour; fault 6 outside int32.
std::int32_t RoundToInt32(float value, SourceLocation where = SourceLocation::current());
// The same into 16 bits; fault 6 outside -32768..32767.
std::int16_t RoundToInt16(float value, SourceLocation where = SourceLocation::current());
// a + b in 32-bit integer arithmetic; fault 6 when it overflows.
std::int32_t AddInt32(std::int32_t a, std::int32_t b,
                      SourceLocation where = SourceLocation::current());

}  // namespace lumeno
