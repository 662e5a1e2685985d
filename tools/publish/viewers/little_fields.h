// Little-endian fields of executable headers, as ELF and PE files hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumeno::publish {

// A field of `width` bytes; the caller has checked that it lies in `bytes`.
inline std::uint64_t ReadLittle(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return value;
}

}  // namespace lumeno::publish
