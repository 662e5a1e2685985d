// Marks the executable as a viewer for the publisher, which refuses other files as one: the
// viewer note, laid out as on other systems, in a PE section of its own. Its name has at
// most eight characters, so that it stays in the section table, where strip leaves it; the
// build keeps the section from the linker's garbage collection by its symbol's name.
#include <cstdint>

#include "core/viewer_note.h"

namespace lumeno::platform {

struct ViewerNote {
  std::uint32_t ownerSize = lumeno::build::kViewerNoteOwner.size() + 1;
  std::uint32_t textSize = 8;
  std::uint32_t type = lumeno::build::kViewerNoteType;
  char owner[8] = "Lumeno";
  char text[8] = "viewer";
};

}  // namespace lumeno::platform

extern "C" [[gnu::used, gnu::section(".lumeno"), gnu::aligned(4)]] const lumeno::platform::ViewerNote
    lumeno_viewer_note{};
