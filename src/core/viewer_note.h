// The notes by which the publisher knows a viewer, laid out as ELF notes: owner "Lumeno",
// type 1, "viewer"; and beside it, owner "Lumeno", type 2, the four bytes of the book's
// features (little-endian bits of build::Feature), which the publisher rewrites in the copy
// it writes and the viewer reads at start-up. Each system's executables carry them where
// they keep such marks (an ELF note section, a PE section of its own).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumeno::build {

inline constexpr std::string_view kViewerNoteOwner = "Lumeno";
inline constexpr std::uint32_t kViewerNoteType = 1;
inline constexpr std::string_view kViewerNoteText = "viewer";
inline constexpr std::uint32_t kFeaturesNoteType = 2;
inline constexpr std::uint32_t kFeaturesNoteSize = 4;

// The two notes' bytes: each the owner's and the content's sizes, the type, then both
// padded to 4.
struct ViewerNote {
  std::uint32_t ownerSize = kViewerNoteOwner.size() + 1;
  std::uint32_t textSize = 8;
  std::uint32_t type = kViewerNoteType;
  char owner[8] = "Lumeno";
  char text[8] = "viewer";
  std::uint32_t featuresOwnerSize = kViewerNoteOwner.size() + 1;
  std::uint32_t featuresSize = kFeaturesNoteSize;
  std::uint32_t featuresType = kFeaturesNoteType;
  char featuresOwner[8] = "Lumeno";
  std::uint8_t features[kFeaturesNoteSize] = {};
};
static_assert(sizeof(ViewerNote) == 52);

// The feature bits of the first pair of our notes that lies whole in `bytes`, wherever a
// file holds it (read as bytes, never run); nullopt where none does.
std::optional<std::uint32_t> FeatureBitsIn(std::span<const std::uint8_t> bytes);

}  // namespace lumeno::build
