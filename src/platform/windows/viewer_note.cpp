// Marks the executable as a viewer for the publisher, which refuses other files as one: the
// viewer note in a PE section of its own. Its name has at most eight characters, so that it
// stays in the section table, where strip leaves it; the build keeps the section from the
// linker's garbage collection by its symbol's name.
#include "core/viewer_note.h"

extern "C" [[gnu::used, gnu::section(".lumeno"),
             gnu::aligned(4)]] const lumeno::build::ViewerNote lumeno_viewer_note{};
