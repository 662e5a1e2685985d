#include "terminal/glyph_bytes.h"

#include <cstring>

#include "core/cp437.h"

namespace lumeno::terminal {
namespace {

constexpr bool TakesUnderline(std::uint8_t cp437) {
  return cp437 != 0 && cp437 != ' ' && cp437 != 0xFF && !(cp437 >= 0xB0 && cp437 <= 0xDF);
}

constexpr GlyphSlot Utf8Slot(std::uint8_t cp437) {
  const Utf8Bytes& utf8 = kCp437Utf8[cp437];
  GlyphSlot slot;
  slot.bytes = utf8.bytes;
  slot.size = utf8.size;
  slot.blank = Cp437ToUnicode(cp437) == U' ';
  slot.takesUnderline = TakesUnderline(cp437);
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
    slot.takesUnderline = TakesUnderline(cp437);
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
  if (!table) {
    // Copied from the table as it lies in the program, not rebuilt slot by slot.
    std::memcpy(slots_.data(), kUtf8Slots.data(), sizeof slots_);
    return;
  }
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    slots_[byte] = SlotOf((*table)[byte], byte);
  }
}

}  // namespace lumeno::terminal
