// The viewer's own report of a failed C library assertion: the C library's line, then abort.
#include <gtest/gtest.h>

// The C library declares its handler only where assertions are on.
#undef NDEBUG
#include <cassert>
#include <csignal>

namespace {

struct AssertionCase {
  unsigned int line;
  const char* function;
  const char* report;  // a regular expression
};

TEST(AssertionReport, SaysTheLineAndAborts) {
  const AssertionCase table[] = {
      {4096, "int Half(int)",
       "lumeno_platform_tests: half.c:4096: int Half\\(int\\): Assertion `n % 2 == 0' failed\\.\n"},
      {0, nullptr, "lumeno_platform_tests: half.c:0: Assertion `n % 2 == 0' failed\\.\n"},
      {4294967295u, "f", "half.c:4294967295: f: Assertion"},
  };
  for (const auto& c : table) {
    EXPECT_EXIT(__assert_fail("n % 2 == 0", "half.c", c.line, c.function),
                testing::KilledBySignal(SIGABRT), c.report)
        << c.line;
  }
}

}  // namespace
