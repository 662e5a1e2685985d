// Entries and counters of four and five digits show whole on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

std::vector<std::string> ScreenAfter(const std::vector<ChapterPlan>& chapters, const char* script) {
  ViewerHarness h;
  h.WriteBook(BuildBook(chapters));
  PushScript(h.backend, script);
  EXPECT_EQ(h.Run(), std::nullopt);
  return h.backend.Rows();
}

TEST(WideEntries, ThousandChaptersAndPagesShowWhole) {
  std::vector<ChapterPlan> chapters{{"", 1000}};
  for (int i = 1; i < 1000; ++i) chapters.push_back({"", 1});
  // End on the page list, then Tab and End on the chapter list.
  const std::vector<std::string> rows = ScreenAfter(chapters, "End Tab End");
  // The last entries in the bottom rows of both lists, and the two counters below them.
  EXPECT_TRUE(rows[20].starts_with("│░║1000║│ 1000│")) << rows[20];
  EXPECT_TRUE(rows[22].starts_with("│ 1000  1000 ")) << rows[22];
}

TEST(WideEntries, CounterOfFiveDigitsShowsWhole) {
  const std::vector<std::string> rows = ScreenAfter({{"", 32767}}, "End");
  EXPECT_TRUE(rows[20].starts_with("│█│    │║32767║")) << rows[20];
  EXPECT_TRUE(rows[22].starts_with("│    1 32767 ")) << rows[22];
}

}  // namespace
}  // namespace lumeno::viewer::testing
