#include "terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace lumeno::terminal {
namespace {

TEST(TerminalColors, PcColoursToAnsiSwapRedAndBlue) {
  // black blue green cyan red magenta brown white, then the bright forms
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(TerminalColors, DepthFollowsWhatTheTerminalOffers) {
  EXPECT_EQ(DepthFor(true, 256, 65536), ColorDepth::Sixteen);  // xterm-256color, tmux
  EXPECT_EQ(DepthFor(true, 16, 257), ColorDepth::Sixteen);
  EXPECT_EQ(DepthFor(true, 16, 256), ColorDepth::Eight);  // pair 256 would not exist
  EXPECT_EQ(DepthFor(true, 8, 64), ColorDepth::Eight);    // linux, xterm
  EXPECT_EQ(DepthFor(true, 8, 32), ColorDepth::Mono);
  EXPECT_EQ(DepthFor(false, 0, 0), ColorDepth::Mono);
}

// For every fore/back combination: the pair the cell uses, looked up among the pairs set up.
std::map<int, std::pair<int, int>> PairTable(ColorDepth depth) {
  std::map<int, std::pair<int, int>> table;
  for (const PairColors& p : PairsFor(depth)) {
    EXPECT_TRUE(table.emplace(p.pair, std::pair{p.fore, p.back}).second) << "pair " << p.pair;
    EXPECT_EQ(PairColorsOf(depth, p.pair), p) << "pair " << p.pair;
  }
  return table;
}

TEST(TerminalColors, SixteenColoursGiveEachCombinationItsOwnPair) {
  const auto table = PairTable(ColorDepth::Sixteen);
  ASSERT_EQ(table.size(), 256u);
  EXPECT_EQ(table.begin()->first, 1);  // pair 0 is the terminal's default: never drawn with
  EXPECT_EQ(table.rbegin()->first, 256);
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      const CellLook look = LookFor(ColorDepth::Sixteen, fore, back);
      EXPECT_FALSE(look.bold || look.reverse || look.blank);
      ASSERT_TRUE(table.contains(look.pair));
      EXPECT_EQ(table.at(look.pair), std::pair(PcToAnsi(fore), PcToAnsi(back)))
          << fore << " on " << back;
    }
  }
}

TEST(TerminalColors, EightColoursFoldBrightBackgroundsAndBoldBrightForegrounds) {
  const auto table = PairTable(ColorDepth::Eight);
  ASSERT_EQ(table.size(), 56u);
  for (const auto& [pair, colours] : table) {
    EXPECT_GE(pair, 1);
    EXPECT_LE(pair, 63);  // TERM=linux has 64 pairs, 0 included
    EXPECT_NE(colours.first, colours.second);
  }
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      const CellLook look = LookFor(ColorDepth::Eight, fore, back);
      ASSERT_TRUE(table.contains(look.pair)) << fore << " on " << back;
      const auto [ansiFore, ansiBack] = table.at(look.pair);
      // The background is always the dark form of the one asked for, never blinking.
      EXPECT_EQ(ansiBack, PcToAnsi(back & 7)) << fore << " on " << back;
      EXPECT_FALSE(look.reverse);
      EXPECT_EQ(look.blank, fore == back) << fore << " on " << back;
      if (!look.blank && (fore & 7) != (back & 7)) {
        EXPECT_EQ(ansiFore, PcToAnsi(fore & 7));
        EXPECT_EQ(look.bold, fore >= 8);
      }
    }
  }
  // A bright colour on its own dark form stays readable.
  const CellLook greyOnBlack = LookFor(ColorDepth::Eight, 8, 0);
  EXPECT_FALSE(greyOnBlack.blank);
  EXPECT_TRUE(greyOnBlack.bold);
}

TEST(TerminalColors, EightColoursKeepAccessLettersApartFromDisabledItems) {
  // On the menu's white: normal text, an access letter (15), a disabled item (8).
  const CellLook text = LookFor(ColorDepth::Eight, 0, 7);
  const CellLook access = LookFor(ColorDepth::Eight, 15, 7);
  const CellLook disabled = LookFor(ColorDepth::Eight, 8, 7);
  EXPECT_EQ(access.pair, text.pair);  // black on white, underlined and not bold
  EXPECT_TRUE(access.underline);
  EXPECT_FALSE(access.bold);
  EXPECT_EQ(disabled.pair, text.pair);  // bold black: dark grey where bold brightens
  EXPECT_TRUE(disabled.bold);
  EXPECT_FALSE(disabled.underline);
  EXPECT_NE(access, disabled);
  // Underline is kept for that one case; every other look is as before.
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      const bool onWhite = (fore & 7) == 7 && (back & 7) == 7 && fore != back;
      EXPECT_EQ(LookFor(ColorDepth::Eight, fore, back).underline, onWhite)
          << fore << " on " << back;
      EXPECT_FALSE(LookFor(ColorDepth::Sixteen, fore, back).underline);
      EXPECT_FALSE(LookFor(ColorDepth::Mono, fore, back).underline);
    }
  }
}

TEST(TerminalColors, WithoutColoursLightBackgroundsShowReversed) {
  EXPECT_TRUE(LookFor(ColorDepth::Mono, 0, 7).reverse);    // black on white: a menu bar
  EXPECT_FALSE(LookFor(ColorDepth::Mono, 15, 1).reverse);  // white on blue: text
  EXPECT_TRUE(LookFor(ColorDepth::Mono, 15, 1).bold);
  EXPECT_TRUE(LookFor(ColorDepth::Mono, 3, 3).blank);
  EXPECT_EQ(LookFor(ColorDepth::Mono, 7, 0).pair, 0);
}

}  // namespace
}  // namespace lumeno::terminal
