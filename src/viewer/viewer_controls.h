// Every control of the viewer form, by its role on the screen.
#pragma once

#include <array>

#include "toolkit/form.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/menu_bar.h"
#include "toolkit/scroll_bar.h"

namespace lumeno::viewer {

// The form's name as it was designed (in the layout table).
extern const char kViewerFormName[];

// Typed references into the form; the form owns the controls. Each keeps the name it was
// designed under (see viewer_form_layout.cpp), which is what the form reports.
struct ViewerControls {
  tk::Frame& outerFrame;                 // the 3-D frame round the whole screen
  tk::Frame& pageFrame;                  // the 3-D frame that holds the page lines
  std::array<tk::Label*, 18> pageLines;  // line 1 first
  tk::ListBox& chapterList;
  tk::ListBox& pageList;
  tk::Label& noticeLine;             // above the lists; hidden, cleared by every key and press
  tk::Label& chapterCaption;         // "Chap": a click opens the next chapter
  tk::Label& titleLine;              // book title and chapter title above the page
  tk::Label& pageCaption;            // "Page": a click shows the next page
  tk::Label& chapterCounter;         // numbered chapters, below the chapter list
  tk::Label& pageCounter;            // pages of the chapter, below the page list
  tk::Label& statusLine;             // the key help at the bottom; a click opens the help box
  tk::Label& statusNote;             // left of the status line; hidden
  tk::VScrollBar& pageIndicator;     // beside the page list: where the page stands
  tk::VScrollBar& chapterIndicator;  // beside the chapter list: where the chapter stands
  tk::Frame& pageCover;              // a box over the page frame; hidden
  tk::Label& talkIndicator;          // "TALK" at the right of the status line; hidden
  tk::Label& titleNote;              // over the start of the title line; hidden at load
  tk::Label& talkBlank;              // where "TALK" stands; hidden

  tk::Label& PageLine(int number) const { return *pageLines[static_cast<std::size_t>(number - 1)]; }
};

// The menu entries that do something or may, by their role; the form's menu owns them. Each keeps
// the name it was designed under (see viewer_menu.cpp). They stay valid while no menu title
// or entry is added, which nothing does after the menu is made.
struct ViewerMenu {
  tk::MenuItem& help;            // "&Help": the help box
  tk::MenuItem& about;           // "&About Program": the about box
  tk::MenuItem& originalScheme;  // "&Original Color"
  tk::MenuItem& monoScheme;      // "&Mono Color"
  tk::MenuItem& exit;            // "&Quit / Exit": the exit box
  // Disabled unless the book's features enable them.
  tk::MenuItem& screenSave;    // "&Disk Screen Save"
  tk::MenuItem& setMark;       // "&Set Book Mark"
  tk::MenuItem& goToMark;      // "&Go To Book Mark"
  tk::MenuItem& find;          // "&Find / HyperSearch"
  tk::MenuItem& returnToFind;  // "&Return to Hyp Start"
  tk::MenuItem& count;         // "&Word Line Count"
  tk::MenuItem& colorSave;     // "&Current Color Save"
};

// Creates the controls in their creation order, with their design values.
ViewerControls CreateViewerControls(tk::Form& form);
// The menu "&Menu" with its 21 entries; actions are attached separately.
ViewerMenu CreateViewerMenu(tk::Form& form);

}  // namespace lumeno::viewer
