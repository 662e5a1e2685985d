#include "viewer/book_marks.h"

#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/feature_view.h"
#include "viewer/reader_store.h"
#include "viewer/status_line.h"

namespace lumeno::viewer {
namespace {

// Shows the mark when the book still has its page; says so when it has not.
void ShowMark(const FeatureView& feature, book::BookPlace mark, std::string_view note) {
  book::BookPages pages = PagesOf(feature.book);
  if (!HasPlace(pages, mark)) {
    feature.book.toolkit.MessageBox(
        Joined({"The book mark no longer fits this book:\rchapter ", Decimal(mark.chapter),
                ", page ", Decimal(mark.page), " is not in it"}),
        0);
    return;
  }
  GoToPlace(feature.book, mark);
  ShowStatusNote(feature.book, Joined({note, PlaceName(feature.book, pages, mark)}));
}

}  // namespace

void SetBookMark(const FeatureView& feature) {
  ReaderState state = LoadReaderState(feature);
  state.mark = feature.book.shown;
  if (!SaveReaderState(feature, state)) return;
  book::BookPages pages = PagesOf(feature.book);
  ShowStatusNote(feature.book,
                 Joined({"Book mark set: ", PlaceName(feature.book, pages, feature.book.shown)}));
}

void GoToBookMark(const FeatureView& feature) {
  const ReaderState state = LoadReaderState(feature);
  if (!state.mark) {
    feature.book.toolkit.MessageBox("This book has no book mark yet", 0);
    return;
  }
  ShowMark(feature, *state.mark, "At the book mark: ");
}

void OpenAtBookMark(const FeatureView& feature) {
  const ReaderState state = LoadReaderState(feature);
  if (state.mark) ShowMark(feature, *state.mark, "Opened at the book mark: ");
}

}  // namespace lumeno::viewer
