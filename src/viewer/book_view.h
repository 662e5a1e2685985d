// What the form's handlers work on: the form and its controls, the open book, the colours,
// and the trap that ends a fault in the report. The viewer owns all of it and hands this
// to every handler it attaches.
#pragma once

#include <functional>

#include "book/book_place.h"
#include "book/book_session.h"
#include "faults/fault_state.h"
#include "faults/fault_trap.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"
#include "viewer/color_scheme.h"
#include "viewer/viewer_controls.h"

namespace lumeno::viewer {

struct BookView {
  tk::Toolkit& toolkit;
  tk::Form& form;
  ViewerControls& controls;
  book::BookSession& session;
  ColorScheme& scheme;
  faults::FaultState& faults;
  // The page on screen, by its places in the two lists: every chapter opening and every
  // page shown set it.
  book::BookPlace& shown;
  std::function<void()> report;  // the diagnostic report with the state as it is; never returns

  // Runs `body` under a fault trap whose catch ends in the report.
  void Trapped(int faultLine, const std::function<void()>& body) const {
    faults::RunUnderTrap(faults, faultLine, body, report);
  }
};

}  // namespace lumeno::viewer
