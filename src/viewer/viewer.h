// The program-wide state of the viewer: the form, the book, the colours, the faults.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/book_session.h"
#include "core/build_constants.h"
#include "dialogs/diagnostic_report.h"
#include "faults/fault_state.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"
#include "viewer/book_view.h"
#include "viewer/color_scheme.h"
#include "viewer/feature_view.h"
#include "viewer/viewer_controls.h"

namespace lumeno::viewer {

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
  ViewerMenu menu;
  ColorScheme scheme;
  book::BookSession session;
  faults::FaultState faults;
  dialogs::ReportLabels labels;
  build::PublisherBlock publisher{};
  ReaderSetup setup;
  book::BookPlace shown;
  FindState find;
  // What the handlers are given, and the menu's fuller items.
  BookView view;
  FeatureView features;

  // The diagnostic report with the state as it is now; ends the program.
  [[noreturn]] void Report();
};

// The features the publisher turned on for the book this program is part of.
build::Features OwnFeatures();

}  // namespace lumeno::viewer
