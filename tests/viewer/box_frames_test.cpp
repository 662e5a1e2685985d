// The boxes and the menu over the viewer's form as a terminal gets them: opening one writes
// only the cells it covers, taking it away only the cells it covered, and the terminal shows
// every screen as it stands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/writer_on_model.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

const std::vector<ChapterPlan> kBook{{"", 3}, {"", 2}};

// The smallest rectangle holding every cell that differs between the two screens.
std::optional<Rect> Changed(const CellScreen& before, const CellScreen& after) {
  std::optional<Rect> area;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      if (before.At(row, col) == after.At(row, col)) continue;
      if (!area) {
        area = Rect{row, col, 1, 1};
        continue;
      }
      const int top = std::min(area->top, row);
      const int left = std::min(area->left, col);
      const int bottom = std::max(area->bottom(), row + 1);
      const int right = std::max(area->right(), col + 1);
      area = Rect{top, left, bottom - top, right - left};
    }
  }
  return area;
}

TEST(BoxFrames, OpeningAndClosingWriteOnlyTheCellsCovered) {
  struct Case {
    const char* name;
    const char* script;  // opens the box or the menu and takes it away again
  };
  const Case cases[] = {
      {"the exit box", "Esc Esc"},
      {"help", "F1 Esc"},
      {"about, from the menu", "M-m a Esc"},
      {"the menu, moved along", "M-m Down Down Right Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerHarness h;
    h.WriteBook(BuildBook(kBook));
    h.backend.KeepEveryScreen();
    ASSERT_EQ(h.Run(c.script), std::nullopt);
    const std::vector<CellScreen>& screens = h.backend.presented();
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens.front(), screens.back());
    terminal::WriterOnModel terminal("xterm-256color");
    for (std::size_t i = 0; i < screens.size(); ++i) {
      for (const std::string& wrong : terminal.Frame(screens[i])) {
        ADD_FAILURE() << "screen " << i << ": " << wrong;
      }
      if (i == 0) continue;
      const std::optional<Rect> area = Changed(screens[i - 1], screens[i]);
      for (const auto& [row, col] : terminal.Written()) {
        EXPECT_TRUE(area && area->Contains(row, col))
            << "screen " << i << " writes cell " << row << "," << col << " outside what changed";
      }
    }
  }
}

}  // namespace
}  // namespace lumeno::viewer::testing
