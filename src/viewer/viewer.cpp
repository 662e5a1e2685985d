#include "viewer/viewer.h"

#include <cstdint>

#include "core/single.h"
#include "core/viewer_note.h"
#include "dialogs/exit_confirmation.h"
#include "dialogs/info_boxes.h"
#include "faults/fault_trap.h"
#include "toolkit/key_codes.h"
#include "viewer/feature_menu.h"
#include "viewer/navigation.h"
#include "viewer/startup.h"

namespace lumeno::viewer {
namespace {

// Marks the executable as a viewer for the publisher, which refuses other files as one,
// and holds the book's features, which the publisher writes into the copy of a book. A
// note section is kept by the linker and by strip, on every processor.
struct ViewerNote {
  std::uint32_t ownerSize = build::kViewerNoteOwner.size() + 1;
  std::uint32_t textSize = 8;
  std::uint32_t type = build::kViewerNoteType;
  char owner[8] = "Lumeno";
  char text[8] = "viewer";
  std::uint32_t featuresOwnerSize = build::kViewerNoteOwner.size() + 1;
  std::uint32_t featuresSize = build::kFeaturesNoteSize;
  std::uint32_t featuresType = build::kFeaturesNoteType;
  char featuresOwner[8] = "Lumeno";
  std::uint8_t features[build::kFeaturesNoteSize] = {};
};
[[gnu::used, gnu::section(".note.lumeno"), gnu::aligned(4)]] const ViewerNote kViewerNote{};

// A file in a directory; one in the current directory by its bare name.
std::string PathIn(const std::string& directory, std::string_view name) {
  if (directory == ".") return std::string(name);
  return directory + "/" + std::string(name);
}

void HelpBox(Viewer& viewer) {
  dialogs::HelpBox(viewer.toolkit, viewer.session.copyrightLine(), viewer.publisher);
}

void ExitConfirmation(Viewer& viewer) {
  dialogs::ExitConfirmation(viewer.toolkit, [&viewer] { viewer.Report(); });
}

void OnMenu(Viewer& viewer, const char* name, std::function<void()> action) {
  viewer.form.menu().FindItem(name)->click = std::move(action);
}

// What each control does with its events, and what the menu entries do.
void AttachHandlers(Viewer& v) {
  ViewerControls& c = v.controls;
  v.form.load = [&v] { FormLoad(v); };

  c.pageList.on.keyDown = [&v](int code, int shift) { PageListKeyDown(v, code, shift); };
  c.pageList.on.keyUp = [&v](int code, int shift) { PageListKeyUp(v, code, shift); };
  c.pageList.on.keyPress = [&v](int ascii) {
    if (ascii == tk::key_code::kEsc) ExitConfirmation(v);
  };
  c.pageList.on.mouseDown = [&v](int button, int, float, float) { PageListMouseDown(v, button); };
  c.pageList.on.mouseUp = [&v](int button, int, float, float) { PageListMouseUp(v, button); };

  c.chapterList.on.keyDown = [&v](int code, int shift) { ChapterListKeyDown(v, code, shift); };
  c.chapterList.on.keyPress = [&v](int ascii) {
    if (ascii == tk::key_code::kEsc) ExitConfirmation(v);
  };
  c.chapterList.on.mouseUp = [&v](int button, int, float, float) { ChapterListMouseUp(v, button); };

  c.chapterCaption.on.click = [&v] { ChapterCaptionClick(v); };
  c.pageCaption.on.click = [&v] { PageCaptionClick(v); };
  c.statusLine.on.click = [&v] {
    if (!v.controls.pageCover.visible()) HelpBox(v);
  };

  OnMenu(v, "menhelp", [&v] { HelpBox(v); });
  OnMenu(v, "minfo",
         [&v] { dialogs::AboutBox(v.toolkit, v.session.copyrightLine(), v.publisher); });
  OnMenu(v, "menoriginal", [&v] { SetOriginalScheme(v); });
  OnMenu(v, "mono", [&v] { SetMonoScheme(v); });
  OnMenu(v, "menexit", [&v] { ExitConfirmation(v); });
}

}  // namespace

build::Features OwnFeatures() {
  // Read as the file has them: the compiler knows only the zeros it put there.
  const volatile std::uint8_t* const bytes = kViewerNote.features;
  std::uint32_t bits = 0;
  for (std::size_t i = build::kFeaturesNoteSize; i-- > 0;) bits = bits << 8 | bytes[i];
  return build::Features::FromBits(bits);
}

Viewer::Viewer(tk::Toolkit& tk, std::vector<std::string> directories, std::string logDir,
               ReaderSetup readerSetup)
    : toolkit(tk),
      bookDirectories(std::move(directories)),
      logDirectory(std::move(logDir)),
      controls(CreateViewerControls(form)),
      setup(std::move(readerSetup)) {
  CreateViewerMenu(form);
  AttachHandlers(*this);
  AttachFeatures(*this);
  toolkit.closeAllFiles = [this] { session.CloseFiles(); };
}

void Viewer::Report() {
  const book::PageRecord& page = session.currentPage();
  dialogs::DiagnosticReport(dialogs::ReportInputs{
      .toolkit = toolkit,
      .faults = faults,
      .labels = labels,
      .bookCodes = {page.codeV(), page.codeB(), page.codeS()},
      .closeAllFiles = [this] { session.CloseFiles(); },
      .logPath = PathIn(logDirectory, build::kErrorLogName),
  });
}

void Viewer::Trapped(int faultLine, const std::function<void()>& body) {
  faults::RunUnderTrap(faults, faultLine, body, [this] { Report(); });
}

float Viewer::PageRecord(int position) const {
  return static_cast<float>(AddInt32(session.currentChapter().pageBase(), position));
}

}  // namespace lumeno::viewer
