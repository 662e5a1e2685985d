/*
 * Checks one decoding step at the front of a byte string: what kind of step it is, which character
 * it yields and how many bytes it covers.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeno {
namespace {

TEST(DecodeUtf8Front, CharactersTruncationsAndMalformedRuns) {
  using Kind = Utf8Step::Kind;
  struct Case {
    std::string bytes;
    Kind kind;
    char32_t ch;
    // Bytes the step covers, which is where the next one starts. Where a sequence breaks off, only
    // the part that could have begun a character counts: E2 82 before an x gives 2, but E0 80
    // gives 1, as 80 can never follow E0.
    std::size_t length;
  };
  const std::vector<Case> cases = {
      {"A", Kind::Character, U'A', 1},
      {"\xC3\xA9x", Kind::Character, U'\u00E9', 2},
      {"\xE2\x82\xAC", Kind::Character, U'\u20AC', 3},
      {"\xF0\x9F\x98\x80", Kind::Character, U'\U0001F600', 4},
      {"\xF4\x8F\xBF\xBF", Kind::Character, U'\U0010FFFF', 4},
      {"\xE2\x82", Kind::Truncated, 0, 2},
      {"\xF0", Kind::Truncated, 0, 1},
      {"\x80", Kind::Malformed, 0, 1},      // a continuation byte alone
      {"\xC0\x80", Kind::Malformed, 0, 1},  // overlong
      {"\xE0\x80\x80", Kind::Malformed, 0, 1},
      {"\xED\xA0\x80", Kind::Malformed, 0, 1},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::Malformed, 0, 1},  // past U+10FFFF
      {"\xF5\x80", Kind::Malformed, 0, 1},
      {"\xE2\x82x", Kind::Malformed, 0, 2},  // the "x" starts the next
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Utf8Step step = DecodeUtf8Front(c.bytes);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.length, c.length);
    EXPECT_EQ(step.ch, c.ch);
  }
}

}  // namespace
}  // namespace lumeno
