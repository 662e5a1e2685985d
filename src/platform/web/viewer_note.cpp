// A page carries no notes of its own: the features of its book come with the book (see
// page/host.js) and reach the viewer from the web program's start.
#include "platform/own_notes.h"

namespace lumeno::platform {

const build::ViewerNote kOwnNotes{};

}  // namespace lumeno::platform
