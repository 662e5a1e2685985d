// The menu's fuller items, for a book whose publisher turned them on.
#pragma once

namespace lumeno::viewer {

class Viewer;

// Enables the items of the features the viewer was given and attaches what they do; a
// book without features keeps them disabled, F2 to F8 doing nothing.
void AttachFeatures(Viewer& viewer);

}  // namespace lumeno::viewer
