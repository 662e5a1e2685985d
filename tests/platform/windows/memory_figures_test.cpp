#include "platform/memory_figures.h"

#include <gtest/gtest.h>

namespace lumeno::platform {
namespace {

TEST(MemoryFiguresTest, FiguresFromTheSystemWithinTheirRange) {
  const MemoryFigures figures = MeasureMemory();
  EXPECT_GT(figures.farMemory, 0);
  // The main thread's stack: a few megabytes at most, most of it left.
  EXPECT_GT(figures.stackSpace, 64 * 1024);
  EXPECT_LT(figures.stackSpace, 64 * 1024 * 1024);
  EXPECT_GT(figures.formDataSpace, 0);
  EXPECT_GE(figures.stringSpace, 0);
  // Deeper in the stack, less of it is left.
  const auto deeper = [](auto& self, int depth) -> std::int32_t {
    volatile char frame[4096] = {};
    if (depth == 0) return MeasureMemory().stackSpace + frame[0];
    return self(self, depth - 1) + frame[1];
  };
  EXPECT_LT(deeper(deeper, 16), figures.stackSpace);
}

}  // namespace
}  // namespace lumeno::platform
