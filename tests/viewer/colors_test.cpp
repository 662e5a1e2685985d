/*
 * Runs key scripts that switch the colour scheme or step the page's colours, then compares the
 * controls, the toolkit's interface colours and the drawn cells with the expected values. Checking
 * both controls and cells catches a colour that is set but never reaches the screen.
 */
#include <gtest/gtest.h>

#include "script.h"
#include "viewer_harness.h"

namespace lumeno::viewer::testing {
namespace {

const std::vector<ChapterPlan> kBook{{"", 3}, {"", 2}};

// Colours are numbers from 0 to 15, as the hex digit lookup in the test requires.
struct ColorCase {
  const char* name;
  const char* script;
  int frameBack;
  int textBack;
  int textFore;
  bool threeD;
};

class Colors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(Colors, EndInTheseColours) {
  const ColorCase& c = GetParam();
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  PushScript(h.backend, c.script);
  ASSERT_EQ(h.Run(), std::nullopt);
  const ViewerControls& f = h.controls();
  EXPECT_EQ(f.outerFrame.backColor(), c.frameBack);
  EXPECT_EQ(f.pageList.backColor(), c.frameBack);
  EXPECT_EQ(f.statusLine.backColor(), c.frameBack);
  // Page lines are numbered from 1, and all 18 must change together.
  for (int line = 1; line <= 18; ++line) {
    EXPECT_EQ(f.PageLine(line).backColor(), c.textBack);
    EXPECT_EQ(f.PageLine(line).foreColor(), c.textFore);
  }
  EXPECT_EQ(f.pageFrame.backColor(), c.textBack);
  EXPECT_EQ(f.pageFrame.foreColor(), c.textFore);
  EXPECT_EQ(h.toolkit->interfaceColors().threeD, c.threeD);
  // What the screen shows: a page text cell and a background cell.
  EXPECT_EQ(h.backend.BackColors()[5][30], "0123456789abcdef"[c.textBack]);
  EXPECT_EQ(h.backend.BackColors()[2][2], "0123456789abcdef"[c.frameBack]);
}

// The blank after each key lets another script be appended directly.
std::string Times(const char* key, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(key) + " ";
  return out;
}

// The cases keep bare pointers, so the composed scripts need strings that outlive the tests; a
// temporary's text would be gone by then.
const std::string kNineMinus = Times("-", 9);
const std::string kSixteenMinus = Times("-", 16);
const std::string kNineMinusThenMono = kNineMinus + "M-m m";
const std::string kMonoThenOriginal = "M-m m M-m o";
const std::string kStepsThenNextChapter = "- = = Tab Enter";

// Minus steps the text background through 16 values: from 7, nine steps make 16, which wraps to 0,
// and sixteen come back to 7. Equals steps the text colour, so one minus and two equals turn 7 and
// 0 into 8 and 2.
INSTANTIATE_TEST_SUITE_P(
    Schemes, Colors,
    ::testing::Values(
        ColorCase{"Original", "", 3, 7, 0, true}, ColorCase{"Mono", "M-m m", 7, 0, 7, false},
        ColorCase{"OriginalAgain", kMonoThenOriginal.c_str(), 3, 7, 0, true},
        ColorCase{"MinusSteps", "-", 3, 8, 0, true},
        ColorCase{"InsertIsMinus", "Ins", 3, 8, 0, true},
        ColorCase{"EqualsSteps", "=", 3, 7, 1, true},
        ColorCase{"NineMinusWrapToBlack", kNineMinus.c_str(), 3, 0, 0, true},
        ColorCase{"SixteenMinusComeBack", kSixteenMinus.c_str(), 3, 7, 0, true},
        ColorCase{"ShiftedKeysChangeNothing", "_ +", 3, 7, 0, true},
        ColorCase{"NotInTheChapterList", "Tab - =", 3, 7, 0, true},
        ColorCase{"SchemeOverwritesSteps", kNineMinusThenMono.c_str(), 7, 0, 7, false},
        ColorCase{"StepsSurviveAChapterOpening", kStepsThenNextChapter.c_str(), 3, 8, 2, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The menu's colours belong to the toolkit, not to the form's controls, so they are checked there.
// The selected item reverses the menu's white background, 7, to black, 0.
TEST(MonoScheme, MenuHighlightIsWhiteOnBlack) {
  ViewerHarness h;
  h.WriteBook(BuildBook(kBook));
  ASSERT_EQ(h.Run("M-m m"), std::nullopt);
  EXPECT_EQ(h.toolkit->interfaceColors().menuSelectedBack, 0);
  EXPECT_EQ(h.toolkit->interfaceColors().menuSelectedFore, 7);
  EXPECT_EQ(h.toolkit->interfaceColors().menuBack, 7);
  EXPECT_EQ(h.toolkit->interfaceColors().accessKeyFore, 15);
}

}  // namespace
}  // namespace lumeno::viewer::testing
