#include "viewer/color_scheme.h"

#include <vector>

#include "toolkit/key_codes.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

// The frame set, in the order in which it is coloured.
std::vector<tk::Control*> FrameSet(const ViewerControls& c) {
  std::vector<tk::Control*> set(c.pageLines.begin(), c.pageLines.end());
  set.insert(set.end(), {&c.pageFrame, &c.noticeLine, &c.chapterCaption, &c.titleLine,
                         &c.pageCaption, &c.chapterCounter, &c.pageCounter, &c.statusLine,
                         &c.statusNote, &c.outerFrame, &c.pageList, &c.chapterList});
  return set;
}

std::vector<tk::Control*> TextSet(const ViewerControls& c) {
  std::vector<tk::Control*> set(c.pageLines.begin(), c.pageLines.end());
  set.push_back(&c.pageFrame);
  return set;
}

int Wrapped(int& color) {
  if (color > 15) color = 0;
  return color;
}

void SetInterfaceColors(Viewer& viewer) {
  const bool color = viewer.scheme.colorMode;
  tk::Toolkit& toolkit = viewer.toolkit;
  using enum tk::InterfaceColor;
  toolkit.SetInterfaceColor(MenuSelectedBack, color ? 4 : 0);
  toolkit.SetInterfaceColor(MenuSelectedFore, color ? 14 : 7);
  toolkit.SetInterfaceColor(AccessKeyFore, 15);
  toolkit.SetInterfaceColor(MenuBack, 7);
  toolkit.SetInterfaceColor(MenuFore, 0);
  toolkit.SetInterfaceColor(ThreeD, color ? 1 : 0);
}

}  // namespace

void ApplyFrameColors(Viewer& viewer) {
  SetInterfaceColors(viewer);
  const int back = Wrapped(viewer.scheme.frameBack);
  for (tk::Control* control : FrameSet(viewer.controls)) control->SetBackColor(back);
  const int fore = Wrapped(viewer.scheme.frameFore);
  for (tk::Control* control : FrameSet(viewer.controls)) control->SetForeColor(fore);
}

void ApplyTextBack(Viewer& viewer) {
  const int back = Wrapped(viewer.scheme.textBack);
  for (tk::Control* control : TextSet(viewer.controls)) control->SetBackColor(back);
}

void ApplyTextFore(Viewer& viewer) {
  const int fore = Wrapped(viewer.scheme.textFore);
  for (tk::Control* control : TextSet(viewer.controls)) control->SetForeColor(fore);
}

void ApplyTextColors(Viewer& viewer) {
  for (tk::Label* line : viewer.controls.pageLines) {
    line->SetBackColor(viewer.scheme.textBack);
    line->SetForeColor(viewer.scheme.textFore);
  }
}

void SetScheme(Viewer& viewer, const ColorScheme& fixed) {
  ColorScheme& s = viewer.scheme;
  s.colorMode = fixed.colorMode;
  s.frameBack = fixed.frameBack;
  s.frameFore = fixed.frameFore;
  ApplyFrameColors(viewer);
  s.textFore = fixed.textFore;
  s.textBack = fixed.textBack;
  ApplyTextFore(viewer);
  ApplyTextBack(viewer);
}

void SetOriginalScheme(Viewer& viewer) {
  SetScheme(viewer,
            {.frameBack = 3, .frameFore = 0, .textBack = 7, .textFore = 0, .colorMode = true});
}

void SetMonoScheme(Viewer& viewer) {
  SetScheme(viewer,
            {.frameBack = 7, .frameFore = 0, .textBack = 0, .textFore = 7, .colorMode = false});
}

void StepTextColor(Viewer& viewer, int keyCode) {
  if (keyCode == tk::key_code::kMinus) {
    viewer.scheme.textBack += 1;
    ApplyTextBack(viewer);
  } else if (keyCode == tk::key_code::kEquals) {
    viewer.scheme.textFore += 1;
    ApplyTextFore(viewer);
  }
}

}  // namespace lumeno::viewer
