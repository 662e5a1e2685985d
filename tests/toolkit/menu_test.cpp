// The menu by keys and mouse, disabled items, and shortcut keys from anywhere in the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"

namespace lumeno::tk {
namespace {

using Log = std::vector<std::string>;

// Drop-down rows: 2 Help, 3 About, 4 separator, 5 Print (disabled), 6 Quit; columns 1-14.
struct Menu : testing::Test {
  // The lists record as well, so a key that got past the open menu would show up as an extra log
  // entry.
  Menu() {
    h.form.Record(h.form.pages);
    h.form.Record(h.form.chapters);
  }
  // Whether the last screen shows the drop-down.
  bool Open() const { return h.Rows()[2].find("Help") != std::string::npos; }
  test::Harness h;
};

TEST_F(Menu, KeysChooseByArrowsEnterAndAccessLetters) {
  struct Case {
    const char* keys;
    Log log;
  };
  // Opening highlights Help, so Enter alone chooses it; three times Down goes About, Quit and
  // round to Help. Access letters work in either case, with or without Alt. The letter of a
  // disabled item leaves the menu open, hence the Esc after p.
  const Case cases[] = {
      {"M-m Enter", {"help.Click"}},
      {"M-M Down Enter", {"about.Click"}},
      {"M-m Down Down Enter", {"quit.Click"}},  // skips the separator and disabled Print
      {"M-m Up Enter", {"quit.Click"}},         // wraps
      {"M-m Down Down Down Enter", {"help.Click"}},
      {"M-m a", {"about.Click"}},
      {"M-m M-q", {"quit.Click"}},
      {"M-m Q", {"quit.Click"}},
      {"M-m p Esc", {}},  // disabled: never chosen
      {"M-m Esc", {}},
      {"M-m x Tab Esc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    h.form.log.clear();
    h.backend.PushKeys(c.keys);
    h.Show();
    EXPECT_EQ(h.form.log, c.log);
    EXPECT_FALSE(Open());
    // Nothing may be left in the queue, as the cases share one backend and the next would read it.
    EXPECT_EQ(h.backend.Pending(), 0u);
  }
}

TEST_F(Menu, MouseOpensTheTitleAndChoosesEnabledItems) {
  // Back lies under the click at row 9, column 20, and would log it if the menu let it through.
  h.form.Record(h.form.back);
  struct Click {
    int row, col;
    MouseButton button = MouseButton::Left;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    Log log;
    bool open;
  };
  // Some cases end with the menu open, and the next still opens it with its first click. That
  // works because Show starts with the menu closed; otherwise the click on the title would close
  // it.
  const Case cases[] = {
      {"the release over the title keeps it open", {{0, 3}}, {}, true},
      {"disabled item and separator do nothing", {{0, 3}, {5, 4}, {4, 4}}, {}, true},
      {"an enabled item is chosen", {{0, 3}, {5, 4}, {3, 4}}, {"about.Click"}, false},
      {"the right button chooses nothing", {{0, 3}, {6, 10, MouseButton::Right}}, {}, true},
      {"a click outside closes and reaches nothing", {{0, 3}, {9, 20}}, {}, false},
      {"the title again closes", {{0, 3}, {0, 4}}, {}, false},
      {"beside the title opens nothing", {{0, 12}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.form.log.clear();
    for (const Click& click : c.clicks) h.backend.PushClick(click.row, click.col, click.button);
    h.Show();
    EXPECT_EQ(h.form.log, c.log);
    EXPECT_EQ(Open(), c.open);
  }
}

TEST_F(Menu, ChoosingClosesTheMenuBeforeTheItemRuns) {
  // Starts true, so that only a handler that really ran can make the test pass.
  bool openDuringClick = true;
  MenuItem* about = h.form.form.menu().FindItem("about");
  ASSERT_NE(about, nullptr);
  // Reads the screen last presented: the menu must be gone from it, not just marked closed, when
  // the handler runs.
  about->click = [&] { openDuringClick = h.backend.Row(3).find("About") != std::string::npos; };
  h.backend.PushKeys("M-m a");
  h.Show();
  EXPECT_FALSE(openDuringClick);
}

TEST_F(Menu, ShortcutsRunFromAnyFocusAndDisabledOnesDoNothing) {
  // F1 runs Help from both lists. F2 belongs to the disabled Print and is swallowed, without even
  // a KeyDown, while F3 is no shortcut and reaches Chapters as code 114.
  h.backend.PushKeys("F1 Tab F1 F2 F3");
  h.Show();
  EXPECT_EQ(h.form.log, (Log{"help.Click", "help.Click", "Chapters.KeyDown 114 0 @-1",
                             "Chapters.KeyUp 114 0 @-1"}));
}

TEST_F(Menu, ShortcutsWorkWhileTheMenuIsOpen) {
  h.backend.PushKeys("M-m F2 F1");
  h.Show();
  EXPECT_EQ(h.form.log, (Log{"help.Click"}));
  EXPECT_FALSE(Open());
}

TEST_F(Menu, AnOpenMenuEndsTheShowWhenInputRunsOut) {
  // No key closes the menu, so Show returns with it still on the last screen.
  h.backend.PushKeys("M-m Down");
  h.Show();
  EXPECT_TRUE(Open());
  EXPECT_NE(h.backend.Row(3).find("About"), std::string::npos);
  EXPECT_EQ(h.backend.BackColors()[3].substr(2, 5), "00000");  // About highlighted
}

}  // namespace
}  // namespace lumeno::tk
