// The ELF note by which the publisher knows a viewer: owner "Lumeno", type 1, "viewer".
#pragma once

#include <cstdint>
#include <string_view>

namespace lumeno::build {

inline constexpr std::string_view kViewerNoteOwner = "Lumeno";
inline constexpr std::uint32_t kViewerNoteType = 1;
inline constexpr std::string_view kViewerNoteText = "viewer";

}  // namespace lumeno::build
