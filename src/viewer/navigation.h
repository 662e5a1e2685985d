// Chapter and page navigation: the handlers of the two lists and the two captions.
#pragma once

namespace lumeno::viewer {

class Viewer;

void SelectNextChapter(Viewer& viewer);
void ShowNextPage(Viewer& viewer);
// Opens the chapter selected in the chapter list, shows its first page, focuses the page list.
void OpenSelectedChapter(Viewer& viewer);

void List1KeyDown(Viewer& viewer, int keyCode, int shift);
void List1KeyUp(Viewer& viewer, int keyCode, int shift);
void List1MouseDown(Viewer& viewer, int button);
void List1MouseUp(Viewer& viewer, int button);
void List3KeyDown(Viewer& viewer, int keyCode, int shift);
void List3MouseUp(Viewer& viewer, int button);
void Label20Click(Viewer& viewer);
void Label22Click(Viewer& viewer);

}  // namespace lumeno::viewer
