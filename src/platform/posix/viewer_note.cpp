// Marks the executable as a viewer for the publisher, which refuses other files as one. A
// note section is kept by the linker and by strip, on every processor.
#include "core/viewer_note.h"

[[gnu::used, gnu::section(".note.lumeno"),
  gnu::aligned(4)]] const lumeno::build::ViewerNote kViewerNote{};
