// The layout table: each control by its role, with the name it was designed under, its
// place and its design values, in creation order.
#include <string>

#include "viewer/viewer_controls.h"

namespace lumeno::viewer {
namespace {

using tk::Alignment;

// The defaults most controls share; a table entry names only what differs. Designated initialisers
// must follow the order of these fields, so moving a field breaks the entries that name several.
struct Design {
  int back = 7;
  int fore = 0;
  int tabIndex = 0;
  bool visible = true;
  const char* caption = "";
};

// Returns the control it was given, with its own type, so that creating and setting it up fit in
// one expression. Every field is applied, defaults included: an entry without a caption sets an
// empty one.
template <typename T>
T& Place(T& control, const Design& design) {
  control.SetBackColor(design.back);
  control.SetForeColor(design.fore);
  control.SetTabIndex(design.tabIndex);
  control.SetVisible(design.visible);
  control.SetCaption(design.caption);
  return control;
}

// A null container puts the label on the form itself; the page lines pass the page frame instead.
tk::Label& MakeLabel(tk::Form& form, const char* name, tk::Control* container, Rect place,
                     Alignment alignment, const Design& design) {
  return Place(form.Create<tk::Label>(name, container, place, alignment), design);
}

}  // namespace

// The extern declaration in the header gives this array external linkage; a const at namespace
// scope would otherwise be local to this file.
const char kViewerFormName[] = "Form2";

// The form owns what is created here, and the result only refers to it, so it must not be used
// after the form is gone.
ViewerControls CreateViewerControls(tk::Form& form) {
  form.backColor = 7;
  form.foreColor = 0;
  auto& outerFrame =
      Place(form.Create<tk::Frame>("Frame1", nullptr, Rect{0, 0, 24, 80}), {.tabIndex = 2});
  // A Rect reads as row, column, height, width: this frame covers rows 2 to 21 and columns 16 to
  // 77.
  auto& pageFrame =
      Place(form.Create<tk::Frame>("Frame2", nullptr, Rect{2, 16, 20, 62}), {.tabIndex = 3});

  // Filled by line number, not by creation order, so that PageLine(1) finds Label1 although it is
  // created third.
  std::array<tk::Label*, 18> lines{};
  // Creation order Label2, Label3, Label1, Label4 ... Label18; only names and places matter.
  static constexpr const char* kLineNames[] = {
      "Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",
      "Label7",  "Label8",  "Label9",  "Label10", "Label11", "Label12",
      "Label13", "Label14", "Label15", "Label16", "Label17", "Label18"};
  for (const int k : {2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
    const int tabIndex = k == 1 ? 5 : k == 2 ? 7 : k == 3 ? 8 : k + 5;
    const auto line = static_cast<std::size_t>(k - 1);
    lines[line] = &MakeLabel(form, kLineNames[line], &pageFrame, Rect{k - 1, 0, 1, 60},
                             Alignment::Left, {.tabIndex = tabIndex});
  }

  // Columns 2 to 7, with the page list next to it in 8 to 13; the two indicators stand outside
  // them in columns 1 and 14. All four share rows 3 to 20, so a change of height concerns them
  // all.
  auto& chapterList =
      Place(form.Create<tk::ListBox>("List3", nullptr, Rect{3, 2, 18, 6}), {.tabIndex = 1});
  // Tab index 0, the lowest on the form.
  auto& pageList =
      Place(form.Create<tk::ListBox>("List1", nullptr, Rect{3, 8, 18, 6}), {.tabIndex = 0});
  auto& noticeLine = MakeLabel(form, "Label19", nullptr, Rect{1, 1, 1, 23}, Alignment::Left,
                               {.tabIndex = 24, .visible = false});
  auto& chapterCaption = MakeLabel(form, "Label20", nullptr, Rect{2, 3, 1, 5}, Alignment::Center,
                                   {.tabIndex = 25, .caption = "Chap"});
  auto& titleLine = MakeLabel(form, "Label21", nullptr, Rect{1, 16, 1, 62}, Alignment::Center,
                              {.tabIndex = 26, .caption = "Label21"});
  auto& pageCaption = MakeLabel(form, "Label22", nullptr, Rect{2, 9, 1, 5}, Alignment::Left,
                                {.tabIndex = 27, .caption = "Page"});
  // Row 21 is the first below the lists, which start at row 3 and are 18 high.
  auto& chapterCounter =
      MakeLabel(form, "Label23", nullptr, Rect{21, 1, 1, 5}, Alignment::Right, {.tabIndex = 4});
  auto& pageCounter =
      MakeLabel(form, "Label24", nullptr, Rect{21, 7, 1, 5}, Alignment::Right, {.tabIndex = 6});
  // kStatusLine is 52 characters long and the label 53 wide, so a longer key help needs a wider
  // label. There is little room: it ends at column 72, and the talk indicator starts at 74.
  auto& statusLine = MakeLabel(form, "Label25", nullptr, Rect{22, 20, 1, 53}, Alignment::Center,
                               {.tabIndex = 28, .caption = "Label25"});
  auto& statusNote = MakeLabel(form, "Label26", nullptr, Rect{22, 2, 1, 13}, Alignment::Left,
                               {.tabIndex = 29, .visible = false, .caption = "Label26"});
  // The scroll bars do not go through Place and get only a tab index here; FormLoad makes them
  // visible and sets the chapter indicator's range.
  auto& pageIndicator = form.Create<tk::VScrollBar>("VScroll1", nullptr, Rect{3, 14, 18, 1});
  pageIndicator.SetTabIndex(30);
  auto& chapterIndicator = form.Create<tk::VScrollBar>("VScroll2", nullptr, Rect{3, 1, 18, 1});
  chapterIndicator.SetTabIndex(31);
  // The same rectangle as the page frame, so that it covers the whole page when visible; change
  // both together.
  auto& pageCover = Place(form.Create<tk::Frame>("Picture1", nullptr, Rect{2, 16, 20, 62}),
                          {.tabIndex = 32, .visible = false});
  auto& talkIndicator =
      MakeLabel(form, "Label27", nullptr, Rect{22, 74, 1, 4}, Alignment::Left,
                {.back = 12, .fore = 14, .tabIndex = 33, .visible = false, .caption = "TALK"});
  // Visible by design, over the first 12 columns of the title line; FormLoad hides it before the
  // form is first drawn.
  auto& titleNote = MakeLabel(form, "Label28", nullptr, Rect{1, 16, 1, 12}, Alignment::Left,
                              {.tabIndex = 34, .caption = "Label28"});
  // Takes the same four cells as the talk indicator, so the two must be moved together.
  auto& talkBlank = MakeLabel(form, "Label29", nullptr, Rect{22, 74, 1, 4}, Alignment::Left,
                              {.back = 3, .fore = 0, .tabIndex = 35, .visible = false});

  // The reference members must all be bound here, in the order the struct declares them; a control
  // added to the struct needs its entry at the same position.
  return ViewerControls{
      .outerFrame = outerFrame,
      .pageFrame = pageFrame,
      .pageLines = lines,
      .chapterList = chapterList,
      .pageList = pageList,
      .noticeLine = noticeLine,
      .chapterCaption = chapterCaption,
      .titleLine = titleLine,
      .pageCaption = pageCaption,
      .chapterCounter = chapterCounter,
      .pageCounter = pageCounter,
      .statusLine = statusLine,
      .statusNote = statusNote,
      .pageIndicator = pageIndicator,
      .chapterIndicator = chapterIndicator,
      .pageCover = pageCover,
      .talkIndicator = talkIndicator,
      .titleNote = titleNote,
      .talkBlank = talkBlank,
  };
}

}  // namespace lumeno::viewer
