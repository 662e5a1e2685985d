// The ELF notes by which the publisher knows a viewer: owner "Lumeno", type 1, "viewer";
// and beside it, owner "Lumeno", type 2, the four bytes of the book's features
// (little-endian bits of build::Feature), which the publisher rewrites in the copy it
// writes and the viewer reads at start-up.
#pragma once

#include <cstdint>
#include <string_view>

namespace lumeno::build {

inline constexpr std::string_view kViewerNoteOwner = "Lumeno";
inline constexpr std::uint32_t kViewerNoteType = 1;
inline constexpr std::string_view kViewerNoteText = "viewer";
inline constexpr std::uint32_t kFeaturesNoteType = 2;
inline constexpr std::uint32_t kFeaturesNoteSize = 4;

}  // namespace lumeno::build
