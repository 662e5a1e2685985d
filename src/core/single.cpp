/*
 * Rounds singles to integers and adds 32-bit values, raising the overflow fault where a result
 * does not fit. The caller's `where` is handed through, so the fault names the calling place.
 */
#include "core/single.h"

#include <cmath>
#include <limits>

#include "core/fault.h"

namespace lumeno {
namespace {

// Half to even, independent of the current rounding mode.
double RoundHalfEven(float value) {
  const double v = static_cast<double>(value);
  const double floor = std::floor(v);
  const double diff = v - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  // An exact half: 2.5 stays 2, 3.5 becomes 4, and -2.5 has floor -3, which is odd, so it becomes
  // -2.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

template <typename Int>
Int RoundTo(float value, SourceLocation where) {
  // NaN must stop here, as both range comparisons below would be false for it.
  if (!std::isfinite(value)) throw Fault(fault_code::kOverflow, std::nullopt, where);
  const double rounded = RoundHalfEven(value);
  // Tested after rounding: for 16 bits, 32767.5 becomes 32768 and faults, while -32768.5 becomes
  // -32768 and passes.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    throw Fault(fault_code::kOverflow, std::nullopt, where);
  }
  return static_cast<Int>(rounded);
}

}  // namespace

std::int32_t RoundToInt32(float value, SourceLocation where) {
  return RoundTo<std::int32_t>(value, where);
}

std::int16_t RoundToInt16(float value, SourceLocation where) {
  return RoundTo<std::int16_t>(value, where);
}

std::int32_t AddInt32(std::int32_t a, std::int32_t b, SourceLocation where) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw Fault(fault_code::kOverflow, std::nullopt, where);
  return sum;
}

}  // namespace lumeno
