#include "viewer/startup.h"

#include <string>
#include <variant>

#include "core/number_text.h"
#include "dialogs/fault_trap.h"
#include "viewer/color_scheme.h"
#include "viewer/counter_text.h"
#include "viewer/display.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

constexpr const char* kStatusLine = "[ F-1 = Help ]    [ Alt-M = Menu ]    [ Esc = Exit ]";

void OpenTheBook(Viewer& viewer) {
  ViewerControls& c = viewer.controls;
  auto opened = book::OpenBook(build::kBookFileSpec, viewer.bookDirectories);
  if (std::holds_alternative<book::BookMissing>(opened)) {
    viewer.toolkit.MessageBox(book::BookMissing::Text(build::kBookFileSpec), 0);
    viewer.Report();
  }
  auto& book = std::get<book::OpenedBook>(opened);
  viewer.session = std::move(book.session);
  for (std::string& item : book.chapterListItems) c.chapterList.AddItem(std::move(item));
  c.chapterList.SetListIndex(0);
  c.chapterIndicator.SetMax(c.chapterList.listCount());
  c.chapterIndicator.SetValue(c.chapterList.listIndex() + 1);
  SetCounter(c.chapterCounter, SignedText(viewer.session.numberedChapterCount()));
}

}  // namespace

void FormLoad(Viewer& viewer) {
  viewer.publisher = build::kPublisherBlock;
  viewer.labels.serialLabel = std::string(build::kSerialLabel);
  viewer.Trapped(dialogs::trap_line::kFormLoad, [&] {
    ViewerControls& c = viewer.controls;
    viewer.labels.versionLabel = std::string(build::kVersionLabel);
    viewer.labels.viewerCodes = build::kViewerCodes;
    c.pageIndicator.SetVisible(true);
    c.chapterIndicator.SetVisible(true);
    c.titleNote.SetVisible(false);
    SetOriginalScheme(viewer);
    c.statusLine.SetCaption(kStatusLine);
    viewer.Trapped(dialogs::trap_line::kOpenBook, [&] { OpenTheBook(viewer); });
    OpenChapter(viewer, 1);
    ShowPage(viewer, viewer.PageRecord(1));
  });
}

}  // namespace lumeno::viewer
