/*
 * Names, checks and opens pages by places that count from 1, while the lists count from 0: chapter
 * 2, page 3 selects entries 1 and 2.
 */
#include "viewer/book_places.h"

#include "core/text_join.h"
#include "viewer/book_view.h"
#include "viewer/display.h"

namespace lumeno::viewer {

book::BookPages PagesOf(const BookView& view) {
  return book::BookPages(view.session, view.controls.chapterList.listCount());
}

std::string PlaceName(const BookView& view, book::BookPages& pages, book::BookPlace place) {
  return Joined({"chapter ", view.controls.chapterList.Item(place.chapter - 1), ", page ",
                 pages.PageName(place)});
}

bool HasPlace(book::BookPages& pages, book::BookPlace place) {
  // The chapter is tested first, so PageCount is never asked about one outside the list.
  return place.chapter >= 1 && place.chapter <= pages.chapterCount() && place.page >= 1 &&
         place.page <= pages.PageCount(place.chapter);
}

void GoToPlace(const BookView& view, book::BookPlace place) {
  ViewerControls& c = view.controls;
  c.chapterList.SetListIndex(place.chapter - 1);
  // The chapter opens before the page is chosen, because page numbers count within it.
  OpenChapter(view, place.chapter);
  c.pageList.SetListIndex(place.page - 1);
  ShowPage(view, place.page);
}

}  // namespace lumeno::viewer
