// The single-precision and 16-bit arithmetic that decides record numbers and counts.
#pragma once

#include <cstdint>
#include <source_location>

namespace lumeno {

// Round to the nearest whole number, a half to the even neighbour; fault 6 outside int32.
std::int32_t RoundToInt32(float value,
                          std::source_location where = std::source_location::current());
// The same into 16 bits; fault 6 outside -32768..32767.
std::int16_t RoundToInt16(float value,
                          std::source_location where = std::source_location::current());
// a + b in 32-bit integer arithmetic; fault 6 when it overflows.
std::int32_t AddInt32(std::int32_t a, std::int32_t b,
                      std::source_location where = std::source_location::current());

}  // namespace lumeno
