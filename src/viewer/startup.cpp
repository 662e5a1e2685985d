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
  Form2Controls& c = viewer.controls;
  auto opened = book::OpenBook(build::kBookFileSpec, viewer.bookDirectories);
  if (std::holds_alternative<book::BookMissing>(opened)) {
    viewer.toolkit.MessageBox(book::BookMissing::Text(build::kBookFileSpec), 0);
    viewer.Report();
  }
  auto& book = std::get<book::OpenedBook>(opened);
  viewer.session = std::move(book.session);
  for (std::string& item : book.chapterListItems) c.list3.AddItem(std::move(item));
  c.list3.SetListIndex(0);
  c.vscroll2.SetMax(c.list3.listCount());
  c.vscroll2.SetValue(c.list3.listIndex() + 1);
  SetCounter(c.label23, SignedText(viewer.session.numberedChapterCount()));
}

}  // namespace

void Form2Load(Viewer& viewer) {
  viewer.publisher = build::kPublisherBlock;
  viewer.labels.serialLabel = std::string(build::kSerialLabel);
  viewer.Trapped(dialogs::trap_line::kFormLoad, [&] {
    Form2Controls& c = viewer.controls;
    viewer.labels.versionLabel = std::string(build::kVersionLabel);
    viewer.labels.viewerCodes = build::kViewerCodes;
    c.vscroll1.SetVisible(true);
    c.vscroll2.SetVisible(true);
    c.label28.SetVisible(false);
    SetOriginalScheme(viewer);
    c.label25.SetCaption(kStatusLine);
    viewer.Trapped(dialogs::trap_line::kOpenBook, [&] { OpenTheBook(viewer); });
    OpenChapter(viewer, 1);
    ShowPage(viewer, viewer.PageRecord(1));
  });
}

}  // namespace lumeno::viewer
