#include "viewer/navigation.h"

#include "dialogs/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/display.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kPgUp = 33;
constexpr int kPgDn = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

void ClearLabel19(Viewer& viewer) {
  viewer.controls.label19.SetVisible(false);
  viewer.controls.label19.SetCaption("");
}

void ShowSelectedPage(Viewer& viewer) {
  ShowPage(viewer, viewer.PageRecord(viewer.controls.list1.listIndex() + 1));
}

// The chapter list is never left without a selection. The apostrophe has
// Right's code 39: in the chapter list it opens the chapter and steps the selection back
// for the list's own Right, which a character then does not make. On the first entry
// that left no entry selected, and the next opening asked for ordinal 0 (fault 381).
// Its key comes up on the page list, which the opening focused: the chapter list gets
// its first entry, the chapter just opened, back. Nothing else leaves it without one.
void KeepAChapterSelected(Viewer& viewer) {
  tk::ListBox& list3 = viewer.controls.list3;
  if (list3.listIndex() < 0 && list3.listCount() > 0) list3.SetListIndex(0);
}

}  // namespace

void SelectNextChapter(Viewer& viewer) {
  tk::ListBox& list3 = viewer.controls.list3;
  if (list3.listIndex() < list3.listCount() - 1) {
    list3.SetListIndex(list3.listIndex() + 1);
  } else {
    list3.SetListIndex(0);
  }
}

void ShowNextPage(Viewer& viewer) {
  tk::ListBox& list1 = viewer.controls.list1;
  if (list1.listIndex() < list1.listCount() - 1) list1.SetListIndex(list1.listIndex() + 1);
  ShowSelectedPage(viewer);
}

void OpenSelectedChapter(Viewer& viewer) {
  OpenChapter(viewer, viewer.controls.list3.listIndex() + 1);
  ShowPage(viewer, viewer.PageRecord(1));
  viewer.form.SetFocus(viewer.controls.list1);
}

void List1KeyDown(Viewer& viewer, int keyCode, int /*shift*/) {
  viewer.Trapped(dialogs::trap_line::kList1KeyDown, [&] {
    Form2Controls& c = viewer.controls;
    ClearLabel19(viewer);
    // Tab arrives here only with Ctrl or Alt held, and then means Left.
    const int code = keyCode == kTab ? kLeft : keyCode;
    c.frame1.SetVisible(true);
    if (code == kLeft) {
      c.list1.SetListIndex(0);
      SelectNextChapter(viewer);
      viewer.form.SetFocus(c.list3);
      return;
    }
    if (code == 45 || code == 61) StepTextColor(viewer, code);
    if (code == kEnter && c.list3.listCount() >= 1) {
      SelectNextChapter(viewer);
      viewer.form.SetFocus(c.list3);
    }
  });
}

void List1KeyUp(Viewer& viewer, int keyCode, int /*shift*/) {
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

void List1MouseDown(Viewer& viewer, int button) {
  ClearLabel19(viewer);
  viewer.controls.picture1.SetVisible(false);
  ApplyTextColors(viewer);
  if (button == 2) ShowNextPage(viewer);
}

void List1MouseUp(Viewer& viewer, int /*button*/) {
  ShowSelectedPage(viewer);
}

void List3KeyDown(Viewer& viewer, int keyCode, int /*shift*/) {
  tk::ListBox& list3 = viewer.controls.list3;
  if (keyCode == kEnter || keyCode == kRight) OpenSelectedChapter(viewer);
  // The list's own handling of Right moves the selection down again, so it stays on the
  // chapter just opened. An apostrophe, code 39 too, does not move it: the selection ends
  // one entry higher, or on the first entry stays there (List1KeyUp).
  if (keyCode == kRight && list3.listIndex() >= 0) list3.SetListIndex(list3.listIndex() - 1);
}

void List3MouseUp(Viewer& viewer, int button) {
  ClearLabel19(viewer);
  if (button == 1) {
    OpenChapter(viewer, viewer.controls.list3.listIndex() + 1);
    ShowPage(viewer, viewer.PageRecord(1));
  } else {
    SelectNextChapter(viewer);
    List3KeyDown(viewer, kEnter, 0);
  }
}

void Label20Click(Viewer& viewer) {
  SelectNextChapter(viewer);
  List3KeyDown(viewer, kEnter, 0);
}

void Label22Click(Viewer& viewer) {
  ShowNextPage(viewer);
}

}  // namespace lumeno::viewer
