// Current Color Save: the colours on screen kept for the book, and taken at the next start.
#pragma once

namespace lumeno::viewer {

class Viewer;

void CurrentColorSave(Viewer& viewer);
// At start-up: the colours kept for the book, if any.
void RestoreSavedColors(Viewer& viewer);

}  // namespace lumeno::viewer
