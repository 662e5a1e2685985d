// Form2: every control of the viewer form, by name.
#pragma once

#include <array>

#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/picture_box.h"
#include "toolkit/scroll_bar.h"

namespace lumeno::viewer {

// Typed references into the form; the form owns the controls.
struct Form2Controls {
  tk::Frame& frame1;
  tk::Frame& frame2;
  std::array<tk::Label*, 18> textLines;  // Label1 .. Label18, line 1 first
  tk::ListBox& list3;                    // chapter list
  tk::ListBox& list1;                    // page list
  tk::Label& label19;
  tk::Label& label20;  // "Chap"
  tk::Label& label21;  // title line
  tk::Label& label22;  // "Page"
  tk::Label& label23;  // chapter counter
  tk::Label& label24;  // page counter
  tk::Label& label25;  // status line
  tk::Label& label26;
  tk::VScrollBar& vscroll1;  // page position
  tk::VScrollBar& vscroll2;  // chapter position
  tk::PictureBox& picture1;
  tk::Label& label27;
  tk::Label& label28;
  tk::Label& label29;

  tk::Label& TextLine(int number) const { return *textLines[static_cast<std::size_t>(number - 1)]; }
};

// Creates the controls in their creation order, with their design values.
Form2Controls CreateForm2Controls(tk::Form& form);
// The menu "&Menu" with its 21 entries; actions are attached separately.
void CreateForm2Menu(tk::Form& form);

}  // namespace lumeno::viewer
