// The note by which the publisher knows a viewer: owner "Lumeno", type 1, "viewer", laid
// out as an ELF note. Each system's executables carry it where they keep such marks (an
// ELF note section, a PE section of its own).
#pragma once

#include <cstdint>
#include <string_view>

namespace lumeno::build {

inline constexpr std::string_view kViewerNoteOwner = "Lumeno";
inline constexpr std::uint32_t kViewerNoteType = 1;
inline constexpr std::string_view kViewerNoteText = "viewer";

// The note's bytes: the owner's and the text's sizes, the type, then both padded to 4.
struct ViewerNote {
  std::uint32_t ownerSize = kViewerNoteOwner.size() + 1;
  std::uint32_t textSize = 8;
  std::uint32_t type = kViewerNoteType;
  char owner[8] = "Lumeno";
  char text[8] = "viewer";
};
static_assert(sizeof(ViewerNote) == 28);

}  // namespace lumeno::build
