#include "viewer/display.h"

#include <string>

#include "core/number_text.h"
#include "core/single.h"
#include "faults/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/counter_text.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {

void OpenChapter(Viewer& viewer, int ordinal) {
  viewer.Trapped(faults::trap_line::kLoadChapter, [&] {
    ViewerControls& c = viewer.controls;
    ApplyTextColors(viewer);
    book::ChapterLoad chapter = viewer.session.LoadChapter(ordinal);
    viewer.shown = {ordinal, 0};

    c.pageList.SetVisible(false);
    while (c.pageList.listCount() > 0) c.pageList.RemoveItem(0);
    c.pageList.SetVisible(true);
    for (std::string& item : chapter.pageListItems) c.pageList.AddItem(std::move(item));
    c.pageList.SetListIndex(0);

    // Three-digit page entries need one more column; the indicator moves with the list.
    const bool wide = chapter.pageCount > 99;
    c.pageList.SetWidth(wide ? 7 : 6);
    c.pageIndicator.SetLeft(wide ? 15 : 14);

    c.chapterIndicator.SetMax(c.chapterList.listCount());
    c.chapterIndicator.SetValue(c.chapterList.listIndex() + 1);
    if (c.pageList.visible()) viewer.form.SetFocus(c.pageList);
  });
}

void ShowPage(Viewer& viewer, float record) {
  ViewerControls& c = viewer.controls;
  const book::PageRecord& page = viewer.session.ReadPage(record);
  viewer.shown.page = static_cast<int>(std::int64_t{RoundToInt32(record)} -
                                       viewer.session.currentChapter().pageBase());
  for (int line = 1; line <= book::page_layout::kLineCount; ++line) {
    c.PageLine(line).SetCaption(std::string(page.line(line)));
    c.PageLine(line).SetMarks({});  // a search's matches show until the next page
  }
  SetCounter(c.pageCounter, SignedText(std::int64_t{c.pageList.listCount()}));
  c.pageIndicator.SetMax(c.pageList.listCount());
  c.pageIndicator.SetValue(c.pageList.listIndex() + 1);
  c.titleLine.SetCaption(
      viewer.session.bookTitle() + " - " +
      std::string(book::TrimSpaces(viewer.session.currentChapter().chapterTitle())));
  c.statusNote.SetVisible(false);
  c.statusLine.SetCaption(std::string(kStatusLine));  // a note lasts until the next page
}

}  // namespace lumeno::viewer
