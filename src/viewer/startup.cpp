/*
 * Prepares the form at load: sets labels, indicators and colours, opens the book, fills the
 * chapter list and shows page 1 of chapter 1. FormLoad calls OpenTheBook, which gets the book or
 * the news that it is missing from FindTheBook. The labels are set before the book is opened,
 * because a missing book leads to Report, which reads them.
 */
#include "viewer/startup.h"

#include <optional>
#include <string>
#include <variant>

#include "book/sound_book.h"
#include "core/number_text.h"
#include "faults/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/counter_text.h"
#include "viewer/display.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

// A book renamed by its reader, or saved as "pagoruna(1).EXE", still holds its own records.
std::variant<book::OpenedBook, book::BookMissing> FindTheBook(const Viewer& viewer) {
  // The program's own file comes first; the directories are searched only when its path is unknown
  // or it holds no book.
  const std::optional<std::string>& own = viewer.setup.programFile;
  if (own && book::HoldsSoundBook(*own)) return book::OpenBookFile(*own);
  return book::OpenBook(build::kBookFilePattern, viewer.bookDirectories);
}

// False when the book is missing and the input ended before its box was answered: the
// program then ends without a report.
bool OpenTheBook(Viewer& viewer) {
  ViewerControls& c = viewer.controls;
  auto opened = FindTheBook(viewer);
  if (std::holds_alternative<book::BookMissing>(opened)) {
    if (!viewer.toolkit.MessageBox(book::BookMissing::Text(build::kBookFilePattern), 0)) {
      return false;
    }
    // Report does not return, so the std::get below is reached only with an opened book.
    viewer.Report();
  }
  auto& book = std::get<book::OpenedBook>(opened);
  viewer.session = std::move(book.session);
  for (std::string& item : book.chapterListItems) c.chapterList.AddItem(std::move(item));
  c.chapterList.SetListIndex(0);
  c.chapterIndicator.SetMax(c.chapterList.listCount());
  // List positions count from 0 and the indicator from 1: the first of 12 chapters, index 0, shows
  // as 1 with a maximum of 12.
  c.chapterIndicator.SetValue(c.chapterList.listIndex() + 1);
  SetCounter(c.chapterCounter, SignedText(viewer.session.numberedChapterCount()));
  return true;
}

}  // namespace

void FormLoad(Viewer& viewer) {
  viewer.publisher = build::kPublisherBlock;
  viewer.labels.serialLabel = std::string(build::kSerialLabel);
  const BookView& view = viewer.view;
  view.Trapped(faults::trap_line::kFormLoad, [&] {
    ViewerControls& c = viewer.controls;
    viewer.labels.versionLabel = std::string(build::kVersionLabel);
    viewer.labels.viewerCodes = build::kViewerCodes;
    c.pageIndicator.SetVisible(true);
    c.chapterIndicator.SetVisible(true);
    c.titleNote.SetVisible(false);
    SetOriginalScheme(view);
    c.statusLine.SetCaption(kStatusLine);
    // Starts false, so the first page is shown only after OpenTheBook has returned true.
    bool opened = false;
    view.Trapped(faults::trap_line::kOpenBook, [&] { opened = OpenTheBook(viewer); });
    if (!opened) return;
    OpenChapter(view, 1);
    ShowPage(view, 1);
  });
}

}  // namespace lumeno::viewer
