/*
 * Builds the viewer's shared state and connects it to the form. The constructor creates the
 * controls and the menu, gathers the parts that handlers need into view and features, then
 * attaches the handlers. An event goes from its control through a small lambda to the navigation,
 * colour, startup or dialog code. Leaving through the exit box and a missing book both end in
 * Report, which does not return. The lambdas hold references into the Viewer, so it must stay in
 * place while they can be called.
 */
#include "viewer/viewer.h"

#include <cstdint>

#include "core/key_codes.h"
#include "dialogs/exit_confirmation.h"
#include "dialogs/info_boxes.h"
#include "faults/fatal_fault_text.h"
#include "platform/own_notes.h"
#include "viewer/feature_menu.h"
#include "viewer/navigation.h"
#include "viewer/startup.h"

namespace lumeno::viewer {
namespace {

// A file in a directory; one in the current directory by its bare name.
std::string PathIn(const std::string& directory, std::string_view name) {
  // "logs" and "a.txt" give "logs/a.txt"; "." and "a.txt" give just "a.txt".
  if (directory == ".") return std::string(name);
  return directory + "/" + std::string(name);
}

void HelpBox(const Viewer& viewer) {
  dialogs::HelpBox(viewer.toolkit, viewer.session.copyrightLine(), viewer.publisher);
}

// Report is handed over as a function, so the report is built from the state at the time the
// dialog calls it.
void ExitConfirmation(Viewer& viewer) {
  dialogs::ExitConfirmation(viewer.toolkit, [&viewer] { viewer.Report(); });
}

// What each control does with its events, and what the menu entries do.
void AttachHandlers(Viewer& v, const ViewerMenu& menu) {
  ViewerControls& c = v.controls;
  const BookView& view = v.view;
  // Only stored here: the book is opened when the form loads, not while the Viewer is constructed.
  v.form.load = [&v] { FormLoad(v); };

  c.pageList.on.keyDown = [&view](int code, int shift) { PageListKeyDown(view, code, shift); };
  c.pageList.on.keyUp = [&view](int code, int shift) { PageListKeyUp(view, code, shift); };
  // Both lists need their own Esc handler, as either may have the focus; their key-down handlers
  // do nothing special for Esc.
  c.pageList.on.keyPress = [&v](int ascii) {
    if (ascii == key_code::kEsc) ExitConfirmation(v);
  };
  c.pageList.on.mouseDown = [&view](int button, int, float, float) {
    PageListMouseDown(view, button);
  };
  c.pageList.on.mouseUp = [&view](int button, int, float, float) { PageListMouseUp(view, button); };

  c.chapterList.on.keyDown = [&view](int code, int shift) {
    ChapterListKeyDown(view, code, shift);
  };
  c.chapterList.on.keyPress = [&v](int ascii) {
    if (ascii == key_code::kEsc) ExitConfirmation(v);
  };
  c.chapterList.on.mouseUp = [&view](int button, int, float, float) {
    ChapterListMouseUp(view, button);
  };

  c.pageList.on.wheel = [&view](WheelTurn turn) { PageWheel(view, turn); };
  c.pageFrame.on.wheel = [&view](WheelTurn turn) { PageWheel(view, turn); };
  c.chapterList.on.wheel = [&view](WheelTurn turn) { ChapterListWheel(view, turn); };

  c.chapterCaption.on.click = [&view] { ChapterCaptionClick(view); };
  c.pageCaption.on.click = [&view] { PageCaptionClick(view); };
  c.statusLine.on.click = [&v] {
    // While the page cover is visible a click here opens nothing; the menu's help entry has no
    // such condition.
    if (!v.controls.pageCover.visible()) HelpBox(v);
  };

  menu.help.click = [&v] { HelpBox(v); };
  menu.about.click = [&v] { dialogs::AboutBox(v.toolkit, v.session.copyrightLine(), v.publisher); };
  menu.originalScheme.click = [&view] { SetOriginalScheme(view); };
  menu.monoScheme.click = [&view] { SetMonoScheme(view); };
  menu.exit.click = [&v] { ExitConfirmation(v); };
}

}  // namespace

build::Features OwnFeatures() {
  // Read as the file has them: the compiler knows only the zeros it put there.
  const volatile std::uint8_t* const bytes = platform::kOwnNotes.features;
  std::uint32_t bits = 0;
  // Lowest byte first: the loop starts at the last byte, and each step shifts the earlier ones up.
  // Bytes 1, 2 and then zeros give 0x201. The test comes before the decrement, so index 0 is still
  // read and the unsigned index ends the loop without being used below zero.
  for (std::size_t i = build::kFeaturesNoteSize; i-- > 0;) bits = bits << 8 | bytes[i];
  return build::Features::FromBits(bits);
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// form must come before controls and menu, which are created in it, and view before features,
// which is given it. Keep that order when adding a member.
Viewer::Viewer(tk::Toolkit& tk, std::vector<std::string> directories, std::string logDir,
               ReaderSetup readerSetup)
    : toolkit(tk),
      bookDirectories(std::move(directories)),
      logDirectory(std::move(logDir)),
      controls(CreateViewerControls(form)),
      menu(CreateViewerMenu(form)),
      setup(std::move(readerSetup)),
      view{.toolkit = toolkit,
           .form = form,
           .controls = controls,
           .session = session,
           .scheme = scheme,
           .faults = faults,
           .shown = shown,
           .report = [this] { Report(); }},
      features{.book = view, .setup = setup, .find = find, .screenFolder = logDirectory} {
  // Attached in the body, when view and features are complete, because the handlers refer to them.
  AttachHandlers(*this, menu);
  AttachFeatures(features, menu);
  // Reaches the session through this Viewer, so it may be called only while the Viewer exists.
  toolkit.closeAllFiles = [this] { session.CloseFiles(); };
  toolkit.faultLine = faults::FatalFaultLine;
}

void Viewer::Report() {
  // The page's codes are read before DiagnosticReport starts, and so before it can call
  // closeAllFiles on the session.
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

}  // namespace lumeno::viewer
