#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lumeno {
namespace {

std::string WithSign(bool negative, std::string_view digits) {
  std::string text(1, negative ? '-' : ' ');
  text += digits;
  return text;
}

// Single-precision values print the way the classic BASIC PRINT does:
//  - the value is rounded to 7 significant digits and trailing zeros are dropped;
//  - with d significant digits and a decimal exponent x (value = m * 10^x, 1 <= m < 10)
//    the plain form needs max(x + 1, d) digit positions for x >= 0 and -x - 1 + d for x < 0
//    (the zeros after the point count);
//  - up to 7 positions the plain form is used: no point for whole values, no zero before
//    the point (.5, .0000001, .1428571, 1234567);
//  - past 7 the exponent form: the digits with a point after the first (none when there is
//    only one), "E", the exponent's sign and at least two digits (1E+07, 1.234568E-05).
std::string SingleMagnitude(float magnitude) {
  if (magnitude == 0.0f) return "0";
  // A whole value below 10^7 has at most 7 digits, all of them significant: it prints as
  // they are (most values shown are such: codes, counts).
  if (magnitude < 1e7f && magnitude == std::floor(magnitude)) {
    return std::to_string(static_cast<long>(magnitude));
  }

  // %.6e rounds the exact binary value to 7 significant digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(magnitude));
  const std::string_view formatted(buffer);
  const std::size_t e = formatted.find('e');
  std::string digits;
  for (const char c : formatted.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(buffer + e + 1);
  const int count = static_cast<int>(digits.size());

  const int positions = exponent >= 0 ? std::max(exponent + 1, count) : -exponent - 1 + count;
  if (positions <= 7) {
    if (exponent >= count - 1)
      return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent + 1);
      return digits.substr(0, whole) + "." + digits.substr(whole);
    }
    std::string fraction(1, '.');
    fraction.append(static_cast<std::size_t>(-exponent - 1), '0');
    return fraction + digits;
  }

  std::string text = digits.substr(0, 1);
  if (count > 1) {
    text += '.';
    text += digits.substr(1);
  }
  const std::string power = std::to_string(std::abs(exponent));
  text += exponent < 0 ? "E-" : "E+";
  if (power.size() < 2) text += '0';
  return text + power;
}

}  // namespace

std::string SignedText(std::int64_t value) {
  // Through the unsigned magnitude, so the most negative value has its digits too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return WithSign(value < 0, std::to_string(magnitude));
}

std::string SignedText(float value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  // A negative zero prints as zero.
  return WithSign(value < 0, SingleMagnitude(std::fabs(value)));
}

std::string PrintedText(std::int64_t value) {
  return SignedText(value) + " ";
}

std::string PrintedText(float value) {
  return SignedText(value) + " ";
}

}  // namespace lumeno
