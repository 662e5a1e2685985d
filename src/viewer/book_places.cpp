#include "viewer/book_places.h"

#include "core/text_join.h"
#include "viewer/display.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {

book::BookPages PagesOf(const Viewer& viewer) {
  return book::BookPages(viewer.session, viewer.controls.chapterList.listCount());
}

std::string PlaceName(const Viewer& viewer, book::BookPages& pages, book::BookPlace place) {
  return Joined({"chapter ", viewer.controls.chapterList.Item(place.chapter - 1), ", page ",
                 pages.PageName(place)});
}

bool HasPlace(book::BookPages& pages, book::BookPlace place) {
  return place.chapter >= 1 && place.chapter <= pages.chapterCount() && place.page >= 1 &&
         place.page <= pages.PageCount(place.chapter);
}

void GoToPlace(Viewer& viewer, book::BookPlace place) {
  ViewerControls& c = viewer.controls;
  c.chapterList.SetListIndex(place.chapter - 1);
  OpenChapter(viewer, place.chapter);
  c.pageList.SetListIndex(place.page - 1);
  ShowPage(viewer, viewer.PageRecord(place.page));
}

}  // namespace lumeno::viewer
