#include "terminal/glyph_bytes.h"

#include "core/cp437.h"

namespace lumeno::tk {
namespace {

// The UTF-8 form of a glyph of code page 437, all of which lie below U+10000.
constexpr GlyphSlot Utf8Slot(std::uint8_t cp437) {
  const char32_t ch = Cp437ToUnicode(cp437);
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  GlyphSlot slot;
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
  slot.plain = ch == cp437;
  return slot;
}

constexpr std::array<GlyphSlot, 256> kUtf8Slots = [] {
  std::array<GlyphSlot, 256> slots{};
  for (int b = 0; b < 256; ++b) {
    slots[static_cast<std::size_t>(b)] = Utf8Slot(static_cast<std::uint8_t>(b));
  }
  return slots;
}();

GlyphSlot SlotOf(const Glyph& glyph, std::uint8_t cp437) {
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
  slot.plain =
      slot.size == 1 && static_cast<std::uint8_t>(slot.bytes[0]) == cp437 && !slot.lineDrawing;
  return slot;
}

}  // namespace

GlyphBytes::GlyphBytes(const std::optional<GlyphTable>& table) : slots_(kUtf8Slots) {
  if (!table) return;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    slots_[byte] = SlotOf((*table)[byte], byte);
  }
}

}  // namespace lumeno::tk
