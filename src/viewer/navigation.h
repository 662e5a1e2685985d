// Chapter and page navigation: the handlers of the two lists and the two captions.
#pragma once

namespace lumeno::viewer {

class Viewer;

void SelectNextChapter(Viewer& viewer);
void ShowNextPage(Viewer& viewer);
// Opens the chapter selected in the chapter list, shows its first page, focuses the page list.
void OpenSelectedChapter(Viewer& viewer);

void PageListKeyDown(Viewer& viewer, int keyCode, int shift);
void PageListKeyUp(Viewer& viewer, int keyCode, int shift);
void PageListMouseDown(Viewer& viewer, int button);
void PageListMouseUp(Viewer& viewer, int button);
void ChapterListKeyDown(Viewer& viewer, int keyCode, int shift);
void ChapterListMouseUp(Viewer& viewer, int button);
void ChapterCaptionClick(Viewer& viewer);
void PageCaptionClick(Viewer& viewer);

}  // namespace lumeno::viewer
