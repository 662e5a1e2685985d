#include "terminal/glyph_bytes.h"

#include "core/cp437.h"

namespace lumeno::tk {
namespace {

// The UTF-8 form of a glyph of code page 437, all of which lie below U+10000.
GlyphSlot Utf8Slot(char32_t ch) {
  GlyphSlot slot;
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (ch < 0x80) {
    slot.bytes = {byte(ch)};
    slot.size = 1;
  } else if (ch < 0x800) {
    slot.bytes = {byte(0xC0 | ch >> 6), byte(0x80 | (ch & 0x3F))};
    slot.size = 2;
  } else {
    slot.bytes = {byte(0xE0 | ch >> 12), byte(0x80 | (ch >> 6 & 0x3F)), byte(0x80 | (ch & 0x3F))};
    slot.size = 3;
  }
  slot.blank = ch == U' ';
  return slot;
}

GlyphSlot SlotOf(const Glyph& glyph) {
  GlyphSlot slot;
  // The character sets' glyphs are one byte, their UTF-8 forms at most three; a longer one
  // would not fit and shows as '?', so that every cell still moves the cursor by one.
  if (glyph.bytes.empty() || glyph.bytes.size() > slot.bytes.size()) {
    slot.bytes = {'?'};
    slot.size = 1;
    return slot;
  }
  for (std::size_t i = 0; i < glyph.bytes.size(); ++i) slot.bytes[i] = glyph.bytes[i];
  slot.size = static_cast<std::uint8_t>(glyph.bytes.size());
  slot.lineDrawing = glyph.lineDrawing;
  slot.blank = glyph.bytes == " ";
  return slot;
}

}  // namespace

GlyphBytes::GlyphBytes(const std::optional<GlyphTable>& table) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    GlyphSlot& slot = slots_[byte];
    slot = table ? SlotOf((*table)[byte]) : Utf8Slot(Cp437ToUnicode(byte));
    plain_[byte] =
        slot.size == 1 && static_cast<std::uint8_t>(slot.bytes[0]) == byte && !slot.lineDrawing;
  }
}

}  // namespace lumeno::tk
