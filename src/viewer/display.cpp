#include "viewer/display.h"

#include <string>

#include "core/number_text.h"
#include "core/single.h"
#include "faults/fault_trap.h"
#include "viewer/book_view.h"
#include "viewer/color_scheme.h"
#include "viewer/counter_text.h"
#include "viewer/status_line.h"

namespace lumeno::viewer {
namespace {

// The page's record: the open chapter's pageBase plus the position, in 32-bit arithmetic,
// carried as a single.
float PageRecordAt(const book::BookSession& session, int position) {
  return static_cast<float>(AddInt32(session.currentChapter().pageBase(), position));
}

}  // namespace

void OpenChapter(const BookView& view, int ordinal) {
  view.Trapped(faults::trap_line::kLoadChapter, [&] {
    ViewerControls& c = view.controls;
    ApplyTextColors(view);
    book::ChapterLoad chapter = view.session.LoadChapter(ordinal);
    view.shown = {ordinal, 0};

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
    if (c.pageList.visible()) view.form.SetFocus(c.pageList);
  });
}

void ShowPage(const BookView& view, int position) {
  ViewerControls& c = view.controls;
  const book::PageRecord& page = view.session.ReadPage(PageRecordAt(view.session, position));
  view.shown.page = position;
  for (int line = 1; line <= book::page_layout::kLineCount; ++line) {
    c.PageLine(line).SetCaption(page.line(line));
    c.PageLine(line).SetMarks({});  // a search's matches show until the next page
  }
  SetCounter(c.pageCounter, SignedText(std::int64_t{c.pageList.listCount()}));
  c.pageIndicator.SetMax(c.pageList.listCount());
  c.pageIndicator.SetValue(c.pageList.listIndex() + 1);
  c.titleLine.SetCaption(
      view.session.bookTitle() + " - " +
      std::string(book::TrimSpaces(view.session.currentChapter().chapterTitle())));
  c.statusNote.SetVisible(false);
  c.statusLine.SetCaption(kStatusLine);  // a note lasts until the next page
}

}  // namespace lumeno::viewer
