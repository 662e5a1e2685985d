// Marks the executable as a viewer for the publisher, which refuses other files as one,
// and holds the book's features, which the publisher writes into the copy of a book. A
// note section is kept by the linker and by strip, on every processor.
#include "platform/own_notes.h"

namespace lumeno::platform {

[[gnu::used, gnu::section(".note.lumeno"), gnu::aligned(4)]] const build::ViewerNote kOwnNotes{};

}  // namespace lumeno::platform
