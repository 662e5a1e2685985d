// How the 16 PC colours go out on a terminal with 256, 16, 8 or no colours. Pure.
#pragma once

#include <vector>

namespace lumeno::tk {

// PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8-15
// bright) to ANSI colour number (1 red, 4 blue, the reverse order for red and blue).
constexpr int PcToAnsi(int pc) {
  return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2;
}

enum class ColorDepth {
  Mono,     // no colours: reverse video for light backgrounds
  Eight,    // 8 colours: bright foregrounds bold, bright backgrounds dark
  Sixteen,  // 16 or more colours and a pair for every combination
};

ColorDepth DepthFor(bool hasColors, int colors, int colorPairs);

// A colour pair to set up: its number and ANSI foreground and background.
struct PairColors {
  int pair = 0;
  int fore = 0;
  int back = 0;
  bool operator==(const PairColors&) const = default;
};

// Every pair the depth draws with; pair 0, the terminal's default, is never used.
std::vector<PairColors> PairsFor(ColorDepth depth);

// How one cell is drawn.
struct CellLook {
  int pair = 0;  // 0 only in Mono
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // draw a space: the glyph would not be seen in these colours
  bool operator==(const CellLook&) const = default;
};

CellLook LookFor(ColorDepth depth, int fore, int back);

}  // namespace lumeno::tk
