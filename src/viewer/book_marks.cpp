#include "viewer/book_marks.h"

#include <string>

#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/book_view.h"
#include "viewer/feature_view.h"
#include "viewer/reader_store.h"
#include "viewer/status_line.h"

namespace lumeno::viewer {
namespace {

// What of the mark the book lacks. The mark keeps the chapter's place in the list, not its
// code, so a chapter that is gone cannot be named.
std::string MissingPartOf(const FeatureView& feature, book::BookPages& pages,
                          book::BookPlace mark) {
  if (mark.chapter < 1 || mark.chapter > pages.chapterCount()) return "its chapter is not in it";
  return Joined({"chapter ", feature.book.controls.chapterList.Item(mark.chapter - 1),
                 " has no page ", Decimal(mark.page)});
}

// Shows the mark when the book still has its page; says so when it has not.
void ShowMark(const FeatureView& feature, book::BookPlace mark, std::string_view note) {
  book::BookPages pages = PagesOf(feature.book);
  if (!HasPlace(pages, mark)) {
    feature.book.toolkit.MessageBox(
        Joined({"The book mark no longer fits this book:\r", MissingPartOf(feature, pages, mark)}),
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

void OpenAtBookMark(const FeatureView& feature, const ReaderState& kept) {
  if (kept.mark) ShowMark(feature, *kept.mark, "Opened at the book mark: ");
}

}  // namespace lumeno::viewer
