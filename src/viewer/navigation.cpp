#include "viewer/navigation.h"

#include <algorithm>

#include "core/key_codes.h"
#include "faults/fault_trap.h"
#include "viewer/book_view.h"
#include "viewer/color_scheme.h"
#include "viewer/display.h"

namespace lumeno::viewer {
namespace {

using namespace key_code;

void ClearNotice(const BookView& view) {
  view.controls.noticeLine.SetVisible(false);
  view.controls.noticeLine.SetCaption("");
}

void ShowSelectedPage(const BookView& view) {
  ShowPage(view, view.controls.pageList.listIndex() + 1);
}

// The chapter list is never left without a selection. The apostrophe has
// Right's code 39: in the chapter list it opens the chapter and steps the selection back
// for the list's own Right, which a character then does not make. On the first entry
// that left no entry selected, and the next opening asked for ordinal 0 (fault 381).
// Its key comes up on the page list, which the opening focused: the chapter list gets
// its first entry, the chapter just opened, back. Nothing else leaves it without one.
void KeepAChapterSelected(const BookView& view) {
  tk::ListBox& chapterList = view.controls.chapterList;
  if (chapterList.listIndex() < 0 && chapterList.listCount() > 0) chapterList.SetListIndex(0);
}

// One entry up or down a notch, the list's ends staying.
void StepByWheel(tk::ListBox& list, WheelTurn turn) {
  if (list.listCount() == 0) return;
  const int step = turn == WheelTurn::Up ? -1 : 1;
  list.SetListIndex(std::clamp(list.listIndex() + step, 0, list.listCount() - 1));
}

}  // namespace

void SelectNextChapter(const BookView& view) {
  tk::ListBox& chapterList = view.controls.chapterList;
  if (chapterList.listIndex() < chapterList.listCount() - 1) {
    chapterList.SetListIndex(chapterList.listIndex() + 1);
  } else {
    chapterList.SetListIndex(0);
  }
}

void ShowNextPage(const BookView& view) {
  tk::ListBox& pageList = view.controls.pageList;
  if (pageList.listIndex() < pageList.listCount() - 1)
    pageList.SetListIndex(pageList.listIndex() + 1);
  ShowSelectedPage(view);
}

void OpenSelectedChapter(const BookView& view) {
  OpenChapter(view, view.controls.chapterList.listIndex() + 1);
  ShowPage(view, 1);
  view.form.SetFocus(view.controls.pageList);
}

void PageListKeyDown(const BookView& view, int keyCode, int /*shift*/) {
  view.Trapped(faults::trap_line::kPageListKeyDown, [&] {
    ViewerControls& c = view.controls;
    ClearNotice(view);
    // Tab arrives here only with Ctrl or Alt held, and then means Left.
    const int code = keyCode == kTab ? kLeft : keyCode;
    c.outerFrame.SetVisible(true);
    if (code == kLeft) {
      c.pageList.SetListIndex(0);
      SelectNextChapter(view);
      view.form.SetFocus(c.chapterList);
      return;
    }
    if (code == kMinus || code == kEquals) StepTextColor(view, code);
    if (code == kEnter && c.chapterList.listCount() >= 1) {
      SelectNextChapter(view);
      view.form.SetFocus(c.chapterList);
    }
  });
}

void PageListKeyUp(const BookView& view, int keyCode, int /*shift*/) {
  KeepAChapterSelected(view);
  switch (keyCode) {
    case kDown:
    case kUp:
    case kRight:
    case kLeft:
    case kEnd:
    case kHome:
    case kPgDn:
    case kPgUp:
      ShowSelectedPage(view);
      break;
    default:
      break;
  }
}

void PageListMouseDown(const BookView& view, int button) {
  ClearNotice(view);
  view.controls.pageCover.SetVisible(false);
  ApplyTextColors(view);
  if (button == kRightButton) ShowNextPage(view);
}

void PageListMouseUp(const BookView& view, int /*button*/) {
  ShowSelectedPage(view);
}

void ChapterListKeyDown(const BookView& view, int keyCode, int /*shift*/) {
  tk::ListBox& chapterList = view.controls.chapterList;
  if (keyCode == kEnter || keyCode == kRight) OpenSelectedChapter(view);
  // The list's own handling of Right moves the selection down again, so it stays on the
  // chapter just opened. An apostrophe, code 39 too, does not move it: the selection ends
  // one entry higher, or on the first entry stays there (PageListKeyUp).
  if (keyCode == kRight && chapterList.listIndex() >= 0)
    chapterList.SetListIndex(chapterList.listIndex() - 1);
}

void ChapterListMouseUp(const BookView& view, int button) {
  ClearNotice(view);
  if (button == kLeftButton) {
    OpenChapter(view, view.controls.chapterList.listIndex() + 1);
    ShowPage(view, 1);
  } else {
    SelectNextChapter(view);
    OpenSelectedChapter(view);
  }
}

void ChapterCaptionClick(const BookView& view) {
  SelectNextChapter(view);
  OpenSelectedChapter(view);
}

void PageCaptionClick(const BookView& view) {
  ShowNextPage(view);
}

void PageWheel(const BookView& view, WheelTurn turn) {
  ClearNotice(view);
  if (view.controls.pageList.listCount() == 0) return;
  StepByWheel(view.controls.pageList, turn);
  ShowSelectedPage(view);
}

// The list turned takes the keys, so that Enter opens the chapter the wheel selected
// rather than selecting the one after it, as Enter in the page list does.
void ChapterListWheel(const BookView& view, WheelTurn turn) {
  ClearNotice(view);
  StepByWheel(view.controls.chapterList, turn);
  view.form.SetFocus(view.controls.chapterList);
}

}  // namespace lumeno::viewer
