// The two display operations every chapter and page change goes through.
#pragma once

namespace lumeno::viewer {

struct BookView;

// Opens the chapter at 1-based list position `ordinal` and refills the page list, under
// the chapter-opening trap. Shows no page.
void OpenChapter(const BookView& view, int ordinal);
// Reads the page at 1-based position `position` of the open chapter and shows it with the
// title line, counter and indicator.
void ShowPage(const BookView& view, int position);

}  // namespace lumeno::viewer
