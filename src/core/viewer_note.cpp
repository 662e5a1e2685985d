#include "core/viewer_note.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace lumeno::build {

std::optional<std::uint32_t> FeatureBitsIn(std::span<const std::uint8_t> bytes) {
  // Both notes as a viewer holds them, up to the feature bits, which vary.
  constexpr std::size_t kMarkSize = offsetof(ViewerNote, features);
  const ViewerNote blank{};
  std::array<std::uint8_t, kMarkSize> mark{};
  std::memcpy(mark.data(), &blank, kMarkSize);
  const auto found = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
  if (bytes.end() - found < static_cast<std::ptrdiff_t>(sizeof(ViewerNote))) return std::nullopt;
  std::uint32_t bits = 0;
  for (std::size_t i = kFeaturesNoteSize; i-- > 0;) {
    bits = bits << 8 | found[static_cast<std::ptrdiff_t>(kMarkSize + i)];
  }
  return bits;
}

}  // namespace lumeno::build
