// The two display operations every chapter and page change goes through.
#pragma once

namespace lumeno::viewer {

class Viewer;

// Opens the chapter at 1-based list position `ordinal` and refills the page list, under
// the chapter-opening trap. Shows no page.
void OpenChapter(Viewer& viewer, int ordinal);
// Reads page record `record` and shows it with the title line, counter and indicator.
void ShowPage(Viewer& viewer, float record);

}  // namespace lumeno::viewer
