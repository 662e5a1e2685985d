// Marks the executable as a viewer for the publisher, which refuses other files as one,
// and holds the book's features, which the publisher writes into the copy of a book: the
// notes in a PE section of their own. Its name has at most eight characters, so that it
// stays in the section table, where strip leaves it.
#include "platform/own_notes.h"

namespace lumeno::platform {

[[gnu::used, gnu::section(".lumeno"), gnu::aligned(4)]] const build::ViewerNote kOwnNotes{};

}  // namespace lumeno::platform
