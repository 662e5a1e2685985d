/*
 * Paints the viewer's controls from the scheme the BookView refers to, which is both the source of
 * the colours and the place where wrapped values are written back. The frame set includes the page
 * lines and the page frame, so the text colours have to be applied after the frame colours.
 * SetScheme keeps that order for a whole scheme; a colour key changes one text colour and repaints
 * only the text set.
 */
#include "viewer/color_scheme.h"

#include <vector>

#include "core/key_codes.h"
#include "viewer/book_view.h"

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

// The colour keys may have pushed a colour to 16: it starts again at 0.
int Wrapped(int color) {
  // Anything above 15 becomes 0, not its remainder; negative values pass through unchanged.
  return color > 15 ? 0 : color;
}

void SetInterfaceColors(const BookView& view) {
  const bool color = view.scheme.colorMode;
  tk::Toolkit& toolkit = view.toolkit;
  using enum tk::InterfaceColor;
  // Each of these calls also drops the toolkit's kept drawing of the form, so its controls are
  // drawn again.
  toolkit.SetInterfaceColor(MenuSelectedBack, color ? 4 : 0);
  toolkit.SetInterfaceColor(MenuSelectedFore, color ? 14 : 7);
  toolkit.SetInterfaceColor(AccessKeyFore, 15);
  toolkit.SetInterfaceColor(MenuBack, 7);
  toolkit.SetInterfaceColor(MenuFore, 0);
  toolkit.SetInterfaceColor(ThreeD, color ? 1 : 0);
}

}  // namespace

void ApplyFrameColors(const BookView& view) {
  SetInterfaceColors(view);
  ColorScheme& s = view.scheme;
  const std::vector<tk::Control*> frameSet = FrameSet(view.controls);
  s.frameBack = Wrapped(s.frameBack);
  for (tk::Control* control : frameSet) control->SetBackColor(s.frameBack);
  s.frameFore = Wrapped(s.frameFore);
  for (tk::Control* control : frameSet) control->SetForeColor(s.frameFore);
}

void ApplyTextBack(const BookView& view) {
  ColorScheme& s = view.scheme;
  s.textBack = Wrapped(s.textBack);
  for (tk::Control* control : TextSet(view.controls)) control->SetBackColor(s.textBack);
}

void ApplyTextFore(const BookView& view) {
  ColorScheme& s = view.scheme;
  s.textFore = Wrapped(s.textFore);
  for (tk::Control* control : TextSet(view.controls)) control->SetForeColor(s.textFore);
}

// Paints the page lines but not the page frame, and does not wrap: the scheme must already hold
// colours in range, as ApplyTextBack and ApplyTextFore leave them.
void ApplyTextColors(const BookView& view) {
  for (tk::Label* line : view.controls.pageLines) {
    line->SetBackColor(view.scheme.textBack);
    line->SetForeColor(view.scheme.textFore);
  }
}

void SetScheme(const BookView& view, const ColorScheme& fixed) {
  ColorScheme& s = view.scheme;
  // Set before ApplyFrameColors, which picks the interface colours by this flag.
  s.colorMode = fixed.colorMode;
  s.frameBack = fixed.frameBack;
  s.frameFore = fixed.frameFore;
  ApplyFrameColors(view);
  s.textFore = fixed.textFore;
  s.textBack = fixed.textBack;
  ApplyTextFore(view);
  ApplyTextBack(view);
}

void SetOriginalScheme(const BookView& view) {
  SetScheme(view,
            {.frameBack = 3, .frameFore = 0, .textBack = 7, .textFore = 0, .colorMode = true});
}

void SetMonoScheme(const BookView& view) {
  SetScheme(view,
            {.frameBack = 7, .frameFore = 0, .textBack = 0, .textFore = 7, .colorMode = false});
}

void StepTextColor(const BookView& view, int keyCode) {
  if (keyCode == key_code::kMinus) {
    // From 15 this gives 16, which ApplyTextBack stores as 0, so sixteen presses return to the
    // starting colour.
    view.scheme.textBack += 1;
    ApplyTextBack(view);
  } else if (keyCode == key_code::kEquals) {
    view.scheme.textFore += 1;
    ApplyTextFore(view);
  }
}

}  // namespace lumeno::viewer
