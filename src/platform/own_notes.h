// The viewer's notes in the program's own file, where its system keeps such marks, so that
// the viewer can read the features the publisher wrote into its copy.
#pragma once

#include "core/viewer_note.h"

namespace lumeno::platform {

extern const build::ViewerNote kOwnNotes;

}  // namespace lumeno::platform
