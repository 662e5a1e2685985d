// The number texts of counters and the report.
#pragma once

#include <cstdint>
#include <string>

namespace lumeno {

// Signed form: a blank for zero or positive, "-" for negative, then the digits.
std::string SignedText(std::int64_t value);
// A single: at most 7 significant digits, no trailing zeros, no zero before the point,
// the exponent form ("E+"/"E-", two digits) past 7 digit positions.
std::string SignedText(float value);
// Printed form: the signed form and one blank.
std::string PrintedText(std::int64_t value);
std::string PrintedText(float value);

}  // namespace lumeno
