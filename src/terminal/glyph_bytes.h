// Each CP437 byte as the bytes that show it on the terminal, in slots of a fixed size: a
// glyph goes out as one small copy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "terminal/terminal_charset.h"

namespace lumeno::terminal {

struct GlyphSlot {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
  bool lineDrawing = false;  // in the terminal's line-drawing set
  bool blank = false;        // a space, which erasing shows as well
  // An underline shows as a mark of its own: not on blanks, box lines or blocks, where it
  // would run along the line or through the block.
  bool takesUnderline = false;
};

class GlyphBytes {
 public:
  // `table`: each byte as the terminal shows it; unset: UTF-8.
  explicit GlyphBytes(const std::optional<GlyphTable>& table);

  const GlyphSlot& operator[](std::uint8_t byte) const { return slots_[byte]; }

 private:
  std::array<GlyphSlot, 256> slots_;
};

}  // namespace lumeno::terminal
