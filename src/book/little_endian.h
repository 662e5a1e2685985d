// Little-endian fields of the book records, decoded byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "book/record_layout.h"

namespace lumeno::book {

// Builds the value by shifts, so the result does not depend on the host's byte order and the
// offset needs no alignment. The caller must make sure that four bytes lie at the offset; nothing
// here checks it. Bytes 8A 00 00 00 give 138.
inline std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) |
         static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

inline std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Modular since C++20: the two's-complement value of the same bits.
  return static_cast<std::int32_t>(ReadUint32(bytes, offset));
}

// Copies the bits instead of converting the number: 00 00 80 3F gives 1.0 as an IEEE single.
inline float ReadSingle(std::span<const std::uint8_t> bytes, std::size_t offset) {
  const std::uint32_t bits = ReadUint32(bytes, offset);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A character field as stored: every byte, untrimmed.
inline std::string_view ReadText(std::span<const std::uint8_t> bytes, std::size_t offset,
                                 std::size_t width) {
  // The view borrows the record's bytes and does not stop at a zero byte.
  return {reinterpret_cast<const char*>(bytes.data()) + offset, width};
}

inline std::string_view ReadText(std::span<const std::uint8_t> bytes, Field field) {
  return ReadText(bytes, field.offset, field.width);
}

}  // namespace lumeno::book
