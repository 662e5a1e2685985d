// Chapter and page navigation: the handlers of the two lists and the two captions.
#pragma once

#include "core/input_event.h"

namespace lumeno::viewer {

struct BookView;

void SelectNextChapter(const BookView& view);
void ShowNextPage(const BookView& view);
// Opens the chapter selected in the chapter list, shows its first page, focuses the page list.
void OpenSelectedChapter(const BookView& view);

void PageListKeyDown(const BookView& view, int keyCode, int shift);
void PageListKeyUp(const BookView& view, int keyCode, int shift);
void PageListMouseDown(const BookView& view, int button);
void PageListMouseUp(const BookView& view, int button);
void ChapterListKeyDown(const BookView& view, int keyCode, int shift);
void ChapterListMouseUp(const BookView& view, int button);
void ChapterCaptionClick(const BookView& view);
void PageCaptionClick(const BookView& view);
// The wheel over the page list or the page: the previous or the next page of the chapter,
// stopping at its ends as the keys do.
void PageWheel(const BookView& view, WheelTurn turn);
// The wheel over the chapter list moves its selection; Enter or a click opens the chapter.
void ChapterListWheel(const BookView& view, WheelTurn turn);

}  // namespace lumeno::viewer
