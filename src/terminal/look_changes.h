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
  // The code of one colour, from its slot where it fits.
  static void AddColour(FrameBytes& out, const CodeSlot& slot, const std::string& code) {
    if (slot.size > 0) {
      out.Add(slot);
    } else {
      out.Add(code);
    }
  }
  // Both colours in one sequence, formatted once for each pair of them where it fits its
  // slot, and each time where it does not.
  void AddBoth(FrameBytes& out, int fore, int back);

  LookCodes codes_;
  const std::array<CellLook, 256>* looks_;
  // setaf and setab of the sixteen ANSI colours a look has, in slots.
  std::array<CodeSlot, 16> fore_;
  std::array<CodeSlot, 16> back_;
  std::array<CodeSlot, 256> both_;
};

}  // namespace lumeno::terminal
