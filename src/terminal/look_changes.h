// The look of every pair of cell colours, and the attribute codes that take the terminal
// from one look to another: what only adds (bold, reverse, underline, a colour) goes out
// alone; what takes an attribute away starts again from sgr0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/frame_bytes.h"
#include "terminal/terminal_colors.h"

namespace lumeno::terminal {

struct LookCodes {
  std::string sgr0;
  std::string bold;
  std::string rev;
  std::string smul;
  std::vector<std::string> setaf;  // by ANSI colour number
  std::vector<std::string> setab;
  std::function<std::string(int fore, int back)> setBoth;  // unset: setaf then setab
};

class LookChanges {
 public:
  LookChanges(ColorDepth depth, LookCodes codes);

  // The look of a cell's colours (ColourByte), for a glyph that shows an underline or not.
  CellLook Of(std::uint8_t colours, bool takesUnderline = false) const {
    CellLook look = (*looks_)[colours];
    look.underline = look.underline && takesUnderline;
    return look;
  }
  // The same for a glyph that shows an underline, as the table holds it.
  const CellLook& OfColours(std::uint8_t colours) const { return (*looks_)[colours]; }
  // Whether the look of these colours depends on the glyph.
  bool Underlines(std::uint8_t colours) const { return (*looks_)[colours].underline; }
  // Whether going from `from` to `to` starts from sgr0, which may take the line-drawing set
  // with it.
  static bool StartsAfresh(const std::optional<CellLook>& from, const CellLook& to) {
    return !from || (from->bold && !to.bold) || (from->reverse && !to.reverse) ||
           (from->underline && !to.underline) || (from->pair > 0) != (to.pair > 0);
  }
  // Appends the codes that take the terminal to `to` from sgr0, and those that take it from
  // `from` where StartsAfresh says they need not start from it.
  void AppendAfresh(FrameBytes& out, const CellLook& to);
  void AppendChange(FrameBytes& out, const CellLook& from, const CellLook& to);
  const std::string& sgr0() const { return codes_.sgr0; }

 private:
  // Both colours in one sequence, formatted once for each pair of them.
  const std::string& Both(int fore, int back) {
    std::string& bytes = both_[static_cast<std::size_t>((fore & 15) * 16 + (back & 15))];
    return bytes.empty() ? Formatted(bytes, fore, back) : bytes;
  }
  const std::string& Formatted(std::string& bytes, int fore, int back);

  LookCodes codes_;
  const std::array<CellLook, 256>* looks_;
  std::array<std::string, 256> both_;
};

}  // namespace lumeno::terminal
