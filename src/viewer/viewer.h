// The program-wide state of the viewer: the form, the book, the colours, the faults.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/book_pages.h"
#include "book/book_session.h"
#include "core/book_features.h"
#include "core/build_constants.h"
#include "dialogs/diagnostic_report.h"
#include "faults/fault_state.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"
#include "viewer/color_scheme.h"
#include "viewer/find.h"
#include "viewer/viewer_controls.h"

namespace lumeno::viewer {

// What the viewer is given besides the book: the features its publisher turned on, and the
// folder of the reader's own state (none: nothing is kept from one run to the next).
struct ReaderSetup {
  build::Features features;
  std::optional<std::string> stateFolder;
};

class Viewer {
 public:
  // The book is looked for in each of `bookDirectories` in turn; the error log is written
  // in `logDirectory`. Nothing is looked for in the current directory unless it is named.
  Viewer(tk::Toolkit& toolkit, std::vector<std::string> bookDirectories, std::string logDirectory,
         ReaderSetup setup = {});
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  tk::Toolkit& toolkit;
  std::vector<std::string> bookDirectories;
  std::string logDirectory;
  tk::Form form{kViewerFormName};
  ViewerControls controls;
  ColorScheme scheme;
  book::BookSession session;
  faults::FaultState faults;
  dialogs::ReportLabels labels;
  build::PublisherBlock publisher{};
  ReaderSetup setup;
  // The page on screen, by its places in the two lists: every chapter opening and every
  // page shown set it.
  book::BookPlace shown;
  FindState find;

  // The diagnostic report with the state as it is now; ends the program.
  [[noreturn]] void Report();
  // Runs `body` under a fault trap whose catch ends in the report.
  void Trapped(int faultLine, const std::function<void()>& body);
  // pageBase of the open chapter + a 1-based position, in 32-bit arithmetic.
  float PageRecord(int position) const;
};

// The features the publisher turned on for the book this program is part of.
build::Features OwnFeatures();

}  // namespace lumeno::viewer
