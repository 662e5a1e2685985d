#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumeno {
namespace {

TEST(NumberText, WholeNumbers) {
  EXPECT_EQ(SignedText(std::int64_t{0}), " 0");
  EXPECT_EQ(SignedText(std::int64_t{2}), " 2");
  EXPECT_EQ(SignedText(std::int64_t{-3}), "-3");
  EXPECT_EQ(SignedText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(PrintedText(std::int64_t{63}), " 63 ");
  EXPECT_EQ(PrintedText(std::int64_t{-1}), "-1 ");
}

TEST(NumberText, SinglesPrintLikeBasic) {
  const struct {
    float value;
    const char* text;
  } table[] = {
      // Whole values: no point.
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {2.0f, " 2"},
      {-3.0f, "-3"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      // Fractions: no zero before the point, no trailing zeros, 7 digits at most.
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {2.5f, " 2.5"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.0000001f, " .0000001"},
      // Past 7 digit positions: the exponent form.
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {16777216.0f, " 1.677722E+07"},
      {1.0f / 30.0f, " 3.333334E-02"},
      {1.234568e-5f, " 1.234568E-05"},
      {1e-8f, " 1E-08"},
      {-2.5e-10f, "-2.5E-10"},
      {1e38f, " 1E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      // Rounding to 7 digits may carry into a new digit.
      {9.9999999f, " 10"},
      {99999999.0f, " 1E+08"},
      // Never a crash on the odd values.
      {std::numeric_limits<float>::quiet_NaN(), " NaN"},
      {std::numeric_limits<float>::infinity(), " Inf"},
      {-std::numeric_limits<float>::infinity(), "-Inf"},
  };
  for (const auto& c : table) EXPECT_EQ(SignedText(c.value), c.text) << c.value;
}

TEST(NumberText, PrintedSingleAddsOneBlank) {
  EXPECT_EQ(PrintedText(2.0f), " 2 ");
  EXPECT_EQ(PrintedText(-0.5f), "-.5 ");
}

}  // namespace
}  // namespace lumeno
