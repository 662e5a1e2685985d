#include "viewer/navigation.h"

#include "core/key_codes.h"
#include "faults/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/display.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

using namespace tk::key_code;

void ClearNotice(Viewer& viewer) {
  viewer.controls.noticeLine.SetVisible(false);
  viewer.controls.noticeLine.SetCaption("");
}

void ShowSelectedPage(Viewer& viewer) {
  ShowPage(viewer, viewer.PageRecord(viewer.controls.pageList.listIndex() + 1));
}

// The chapter list is never left without a selection. The apostrophe has
// Right's code 39: in the chapter list it opens the chapter and steps the selection back
// for the list's own Right, which a character then does not make. On the first entry
// that left no entry selected, and the next opening asked for ordinal 0 (fault 381).
// Its key comes up on the page list, which the opening focused: the chapter list gets
// its first entry, the chapter just opened, back. Nothing else leaves it without one.
void KeepAChapterSelected(Viewer& viewer) {
  tk::ListBox& chapterList = viewer.controls.chapterList;
  if (chapterList.listIndex() < 0 && chapterList.listCount() > 0) chapterList.SetListIndex(0);
}

}  // namespace

void SelectNextChapter(Viewer& viewer) {
  tk::ListBox& chapterList = viewer.controls.chapterList;
  if (chapterList.listIndex() < chapterList.listCount() - 1) {
    chapterList.SetListIndex(chapterList.listIndex() + 1);
  } else {
    chapterList.SetListIndex(0);
  }
}

void ShowNextPage(Viewer& viewer) {
  tk::ListBox& pageList = viewer.controls.pageList;
  if (pageList.listIndex() < pageList.listCount() - 1)
    pageList.SetListIndex(pageList.listIndex() + 1);
  ShowSelectedPage(viewer);
}

void OpenSelectedChapter(Viewer& viewer) {
  OpenChapter(viewer, viewer.controls.chapterList.listIndex() + 1);
  ShowPage(viewer, viewer.PageRecord(1));
  viewer.form.SetFocus(viewer.controls.pageList);
}

void PageListKeyDown(Viewer& viewer, int keyCode, int /*shift*/) {
  viewer.Trapped(faults::trap_line::kPageListKeyDown, [&] {
    ViewerControls& c = viewer.controls;
    ClearNotice(viewer);
    // Tab arrives here only with Ctrl or Alt held, and then means Left.
    const int code = keyCode == kTab ? kLeft : keyCode;
    c.outerFrame.SetVisible(true);
    if (code == kLeft) {
      c.pageList.SetListIndex(0);
      SelectNextChapter(viewer);
      viewer.form.SetFocus(c.chapterList);
      return;
    }
    if (code == kMinus || code == kEquals) StepTextColor(viewer, code);
    if (code == kEnter && c.chapterList.listCount() >= 1) {
      SelectNextChapter(viewer);
      viewer.form.SetFocus(c.chapterList);
    }
  });
}

void PageListKeyUp(Viewer& viewer, int keyCode, int /*shift*/) {
  KeepAChapterSelected(viewer);
  switch (keyCode) {
    case kDown:
    case kUp:
    case kRight:
    case kLeft:
    case kEnd:
    case kHome:
    case kPgDn:
    case kPgUp:
      ShowSelectedPage(viewer);
      break;
    default:
      break;
  }
}

void PageListMouseDown(Viewer& viewer, int button) {
  ClearNotice(viewer);
  viewer.controls.pageCover.SetVisible(false);
  ApplyTextColors(viewer);
  if (button == kRightButton) ShowNextPage(viewer);
}

void PageListMouseUp(Viewer& viewer, int /*button*/) {
  ShowSelectedPage(viewer);
}

void ChapterListKeyDown(Viewer& viewer, int keyCode, int /*shift*/) {
  tk::ListBox& chapterList = viewer.controls.chapterList;
  if (keyCode == kEnter || keyCode == kRight) OpenSelectedChapter(viewer);
  // The list's own handling of Right moves the selection down again, so it stays on the
  // chapter just opened. An apostrophe, code 39 too, does not move it: the selection ends
  // one entry higher, or on the first entry stays there (PageListKeyUp).
  if (keyCode == kRight && chapterList.listIndex() >= 0)
    chapterList.SetListIndex(chapterList.listIndex() - 1);
}

void ChapterListMouseUp(Viewer& viewer, int button) {
  ClearNotice(viewer);
  if (button == kLeftButton) {
    OpenChapter(viewer, viewer.controls.chapterList.listIndex() + 1);
    ShowPage(viewer, viewer.PageRecord(1));
  } else {
    SelectNextChapter(viewer);
    ChapterListKeyDown(viewer, kEnter, 0);
  }
}

void ChapterCaptionClick(Viewer& viewer) {
  SelectNextChapter(viewer);
  ChapterListKeyDown(viewer, kEnter, 0);
}

void PageCaptionClick(Viewer& viewer) {
  ShowNextPage(viewer);
}

}  // namespace lumeno::viewer
