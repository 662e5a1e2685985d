/*
 * Overwrites the status line's caption, keeping no copy of the old text.
 */
#include "viewer/status_line.h"

#include "viewer/book_view.h"

namespace lumeno::viewer {

void ShowStatusNote(const BookView& view, std::string_view note) {
  view.controls.statusLine.SetCaption(note);
}

}  // namespace lumeno::viewer
