#include "viewer/display.h"

#include <string>

#include "core/number_text.h"
#include "dialogs/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/counter_text.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {

void OpenChapter(Viewer& viewer, int ordinal) {
  viewer.Trapped(dialogs::trap_line::kLoadChapter, [&] {
    Form2Controls& c = viewer.controls;
    ApplyTextColors(viewer);
    book::ChapterLoad chapter = viewer.session.LoadChapter(ordinal);

    c.list1.SetVisible(false);
    while (c.list1.listCount() > 0) c.list1.RemoveItem(0);
    c.list1.SetVisible(true);
    for (std::string& item : chapter.pageListItems) c.list1.AddItem(std::move(item));
    c.list1.SetListIndex(0);

    // Three-digit page entries need one more column; the indicator moves with the list.
    const bool wide = chapter.pageCount > 99;
    c.list1.SetWidth(wide ? 7 : 6);
    c.vscroll1.SetLeft(wide ? 15 : 14);

    c.vscroll2.SetMax(c.list3.listCount());
    c.vscroll2.SetValue(c.list3.listIndex() + 1);
    if (c.list1.visible()) viewer.form.SetFocus(c.list1);
  });
}

void ShowPage(Viewer& viewer, float record) {
  Form2Controls& c = viewer.controls;
  const book::PageRecord& page = viewer.session.ReadPage(record);
  for (int line = 1; line <= book::PageRecord::kLineCount; ++line) {
    c.TextLine(line).SetCaption(std::string(page.line(line)));
  }
  SetCounter(c.label24, SignedText(std::int64_t{c.list1.listCount()}));
  c.vscroll1.SetMax(c.list1.listCount());
  c.vscroll1.SetValue(c.list1.listIndex() + 1);
  c.label21.SetCaption(
      viewer.session.bookTitle() + " - " +
      std::string(book::TrimSpaces(viewer.session.currentChapter().chapterTitle())));
  c.label26.SetVisible(false);
}

}  // namespace lumeno::viewer
