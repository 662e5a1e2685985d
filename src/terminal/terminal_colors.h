// How the 16 PC colours go out on a terminal with 256, 16, 8 or no colours. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumeno::terminal {

// PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8-15
// bright) to ANSI colour number (1 red, 4 blue, the reverse order for red and blue).
constexpr int PcToAnsi(int pc) {
  return (pc & 8) | (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2;
}

// The PC's own values of its sixteen colours, 0xRRGGBB.
inline constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The nearest entries of the 256-colour palette: its colour cube (16 + 36r + 6g + b, levels
// 0, 95, 135, 175, 215, 255) and grey ramp (232 + i, 8 + 10i) are fixed in every terminal
// that has them, where entries 0-15 follow each user's theme.
inline constexpr int kPcPalette256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                          240, 63, 83, 87, 203, 207, 227, 231};

enum class ColorDepth {
  Mono,     // no colours: reverse video for light backgrounds
  Eight,    // 8 colours: bright foregrounds bold, bright backgrounds dark, see LookFor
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
// The colours of one of those pairs.
constexpr PairColors PairColorsOf(ColorDepth depth, int pair) {
  const int index = pair - 1;
  if (depth == ColorDepth::Sixteen && index >= 0 && index < 256) {
    return {pair, PcToAnsi(index / 16), PcToAnsi(index % 16)};
  }
  if (depth == ColorDepth::Eight && index >= 0 && index < 56) {
    // Seven foregrounds for each background, its own left out.
    const int back = index / 7;
    const int fore = index % 7 < back ? index % 7 : index % 7 + 1;
    return {pair, PcToAnsi(fore), PcToAnsi(back)};
  }
  return {pair, 0, 0};
}

// How one cell is drawn.
struct CellLook {
  std::int16_t pair = 0;  // 0 only in Mono
  bool bold = false;
  bool reverse = false;
  // Underlined where the glyph shows it (not a blank, a box line or a block).
  bool underline = false;
  bool blank = false;    // draw a space: the glyph would not be seen in these colours
  std::int8_t fore = 0;  // the pair's ANSI colours
  std::int8_t back = 0;
  bool operator==(const CellLook&) const = default;
  // Whether both are sent with the same codes, whatever glyph they show.
  bool SameAttributes(const CellLook& other) const {
    return pair == other.pair && bold == other.bold && reverse == other.reverse &&
           underline == other.underline;
  }
};

CellLook LookFor(ColorDepth depth, int fore, int back);
// The look of every cell's colours at the depth, by fore * 16 + back; made at compile time.
const std::array<CellLook, 256>& LooksByColours(ColorDepth depth);

}  // namespace lumeno::terminal
