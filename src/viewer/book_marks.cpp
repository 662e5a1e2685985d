#include "viewer/book_marks.h"

#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/reader_store.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

// Shows the mark when the book still has its page; says so when it has not.
void ShowMark(Viewer& viewer, book::BookPlace mark, std::string_view note) {
  book::BookPages pages = PagesOf(viewer);
  if (!HasPlace(pages, mark)) {
    viewer.toolkit.MessageBox(
        Joined({"The book mark no longer fits this book:\rchapter ", Decimal(mark.chapter),
                ", page ", Decimal(mark.page), " is not in it"}),
        0);
    return;
  }
  GoToPlace(viewer, mark);
  ShowStatusNote(viewer, Joined({note, PlaceName(viewer, pages, mark)}));
}

}  // namespace

void SetBookMark(Viewer& viewer) {
  ReaderState state = LoadReaderState(viewer);
  state.mark = viewer.shown;
  if (!SaveReaderState(viewer, state)) return;
  book::BookPages pages = PagesOf(viewer);
  ShowStatusNote(viewer, Joined({"Book mark set: ", PlaceName(viewer, pages, viewer.shown)}));
}

void GoToBookMark(Viewer& viewer) {
  const ReaderState state = LoadReaderState(viewer);
  if (!state.mark) {
    viewer.toolkit.MessageBox("This book has no book mark yet", 0);
    return;
  }
  ShowMark(viewer, *state.mark, "At the book mark: ");
}

void OpenAtBookMark(Viewer& viewer) {
  const ReaderState state = LoadReaderState(viewer);
  if (state.mark) ShowMark(viewer, *state.mark, "Opened at the book mark: ");
}

}  // namespace lumeno::viewer
