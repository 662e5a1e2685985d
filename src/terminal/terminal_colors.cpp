#include "terminal/terminal_colors.h"

#include <array>

namespace lumeno::terminal {
namespace {

// Pairs 1-56 on an 8-colour terminal: every dark foreground on every other dark background.
constexpr int EightPair(int fore, int back) {
  return 1 + back * 7 + (fore < back ? fore : fore - 1);
}

// Rough lightness of the PC colours, for reverse video without colour.
constexpr int kLightness[16] = {0, 1, 4, 5, 2, 3, 6, 8, 7, 9, 12, 13, 10, 11, 14, 15};

constexpr std::int16_t Pair(int pair) {
  return static_cast<std::int16_t>(pair);
}

constexpr CellLook PairLook(ColorDepth depth, int fore, int back) {
  fore &= 15;
  back &= 15;
  switch (depth) {
    case ColorDepth::Sixteen:
      return CellLook{.pair = Pair(1 + fore * 16 + back)};
    case ColorDepth::Eight: {
      const int darkFore = fore & 7;
      const int darkBack = back & 7;
      if (fore == back) {
        // Nothing to see: a blank in the background colour, on any pair with it.
        return CellLook{.pair = Pair(EightPair(darkBack == 7 ? 0 : 7, darkBack)), .blank = true};
      }
      if (darkFore == darkBack) {
        // The two forms of one colour have no pair: the text goes in black or white. On
        // white it is underlined, not bold: bold black is the dark grey of a disabled menu
        // item, and access letters (bright white on white) must not look disabled.
        if (darkBack == 7) return CellLook{.pair = Pair(EightPair(0, 7)), .underline = true};
        return CellLook{.pair = Pair(EightPair(7, darkBack)), .bold = true};
      }
      return CellLook{.pair = Pair(EightPair(darkFore, darkBack)), .bold = fore >= 8};
    }
    case ColorDepth::Mono:
      break;
  }
  return CellLook{
      .bold = fore >= 8, .reverse = kLightness[back] > kLightness[fore], .blank = fore == back};
}

constexpr CellLook Look(ColorDepth depth, int fore, int back) {
  CellLook look = PairLook(depth, fore, back);
  const PairColors colours = PairColorsOf(depth, look.pair);
  look.fore = static_cast<std::int8_t>(colours.fore);
  look.back = static_cast<std::int8_t>(colours.back);
  return look;
}

}  // namespace

ColorDepth DepthFor(bool hasColors, int colors, int colorPairs) {
  if (!hasColors || colors < 8) return ColorDepth::Mono;
  if (colors >= 16 && colorPairs > 256) return ColorDepth::Sixteen;
  if (colorPairs > 56) return ColorDepth::Eight;
  return ColorDepth::Mono;
}

std::vector<PairColors> PairsFor(ColorDepth depth) {
  std::vector<PairColors> pairs;
  if (depth == ColorDepth::Sixteen) {
    for (int fore = 0; fore < 16; ++fore) {
      for (int back = 0; back < 16; ++back) {
        pairs.push_back({PairLook(depth, fore, back).pair, PcToAnsi(fore), PcToAnsi(back)});
      }
    }
  } else if (depth == ColorDepth::Eight) {
    for (int back = 0; back < 8; ++back) {
      for (int fore = 0; fore < 8; ++fore) {
        if (fore != back) pairs.push_back({EightPair(fore, back), PcToAnsi(fore), PcToAnsi(back)});
      }
    }
  }
  return pairs;
}

CellLook LookFor(ColorDepth depth, int fore, int back) {
  return Look(depth, fore, back);
}

const std::array<CellLook, 256>& LooksByColours(ColorDepth depth) {
  static constexpr std::array<std::array<CellLook, 256>, 3> kLooks = [] {
    std::array<std::array<CellLook, 256>, 3> looks{};
    for (const ColorDepth d : {ColorDepth::Mono, ColorDepth::Eight, ColorDepth::Sixteen}) {
      for (int colours = 0; colours < 256; ++colours) {
        looks[static_cast<std::size_t>(d)][static_cast<std::size_t>(colours)] =
            Look(d, colours >> 4, colours & 15);
      }
    }
    return looks;
  }();
  return kLooks[static_cast<std::size_t>(depth)];
}

}  // namespace lumeno::terminal
