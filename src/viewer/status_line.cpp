/*
 * Overwrites the status line's caption with a note, keeping no copy of the old one.
 */
#include "viewer/status_line.h"

#include "viewer/book_view.h"

namespace lumeno::viewer {

void ShowStatusNote(const BookView& view, std::string note) {
  view.controls.statusLine.SetCaption(std::move(note));
}

}  // namespace lumeno::viewer
