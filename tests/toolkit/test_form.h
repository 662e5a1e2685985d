// A small form that has one of every control, two lists as tab stops and a menu with
// enabled, disabled and separator items; every handler writes what it got into `log`.
#pragma once

#include <string>
#include <vector>

#include "faults/fatal_fault_text.h"
#include "headless/headless_backend.h"
#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/toolkit.h"

namespace lumeno::tk::test {

// Screen places (rows, columns):
//   Back      frame   rows 1-10, cols 0-39, the background
//   Title     label   row 2, cols 1-12, "Title" centred
//   Pages     list    rows 3-8, cols 1-5 (TabIndex 0), items "01".."06", first selected
//   Chapters  list    rows 3-8, cols 7-11 (TabIndex 1), items "-C" "01" "02"
//   Bar       scroll  rows 3-8, col 12
//   Box       frame   rows 3-8, cols 14-33, holding
//     Inner   label   row 4, cols 15-32, "inside"
//     Wide    label   row 5, cols 25-36 (clipped at 32), "0123456789AB" right-aligned
//   Count     label   row 9, cols 1-5, "12" right-aligned
//   Secret    label   row 9, cols 7-11, hidden
// Menu "&Menu": "&Help" F1, "&About", separator, "&Print" F2 disabled, "&Quit".
struct TestForm {
  TestForm();

  // Records every event of `control` as "Name.Event args"; a list adds " @ListIndex".
  void Record(Control& control);

  Form form{"TestForm"};
  Frame& back;
  Label& title;
  ListBox& pages;
  ListBox& chapters;
  VScrollBar& bar;
  Frame& box;
  Label& inner;
  Label& wide;
  Label& count;
  Label& secret;
  std::vector<std::string> log;
};

// A toolkit on a headless backend with the test form; Show() runs whatever was pushed.
struct Harness {
  Harness() {
    form.form.load = [this] { form.pages.SetListIndex(0); };
    toolkit.faultLine = faults::FatalFaultLine;
  }
  void Show() { toolkit.Show(form.form); }
  std::vector<std::string> Rows() const { return backend.Rows(); }

  headless::HeadlessBackend backend;
  Toolkit toolkit{backend};
  TestForm form;
};

// A screen row as UTF-8, padded with blanks to 80 cells, for writing expected dumps.
std::string Padded(const std::string& utf8);

}  // namespace lumeno::tk::test
