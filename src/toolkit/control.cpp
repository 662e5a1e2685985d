/*
 * Implements what controls share: property changes, screen placement, clipping and the bordered
 * box. Setters go through Changed, so a new value raises the form's change count and an equal one
 * does not. Placement and clipping climb the container chain until they reach the form's interior,
 * so moving a container moves what it holds.
 */
#include "toolkit/control.h"

#include <cstdint>
#include <utility>

#include "core/fault.h"
#include "toolkit/box_glyphs.h"

namespace lumeno::tk {
namespace {

using namespace glyph;

// Colours are checked before Changed is called, so a bad value raises the fault with the property
// and the count untouched.
int CheckedColor(int color) {
  if (color < 0 || color > 15) throw Fault(fault_code::kIllegalFunctionCall);
  return color;
}

}  // namespace

Control::Control(std::string name, Control* container, Rect design)
    : name_(std::move(name)), container_(container), place_(design) {}

bool Control::Shown() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetTop(int top) {
  Changed(place_.top, top);
}
void Control::SetLeft(int left) {
  Changed(place_.left, left);
}
void Control::SetWidth(int width) {
  Changed(place_.width, width);
}
void Control::SetHeight(int height) {
  Changed(place_.height, height);
}
void Control::SetVisible(bool visible) {
  Changed(visible_, visible);
}
void Control::SetCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_.assign(caption);  // into the caption's own buffer where it fits
  Changed();
}
void Control::SetBackColor(int color) {
  Changed(backColor_, CheckedColor(color));
}
void Control::SetForeColor(int color) {
  Changed(foreColor_, CheckedColor(color));
}

// Top and left count from the container's interior. On the form, whose interior starts at row 1, a
// control with top 2 and left 3 stands at screen row 3, column 3.
Rect Control::ScreenRect() const {
  const Rect base = container_ != nullptr ? container_->Interior() : kFormInterior;
  return Rect{base.top + place_.top, base.left + place_.left, place_.height, place_.width};
}

Rect Control::ContainerClip() const {
  return container_ != nullptr ? container_->ClipRect() : kFormInterior;
}

// This and ContainerClip call each other up the chain, so a deeply nested child is cut by each
// interior above it. The climb ends at a control without a container.
Rect Control::ClipRect() const {
  return Interior().Intersect(ContainerClip());
}

void DrawBorderedBox(CellScreen& screen, const Rect& area, const Rect& clip, int fore, int back,
                     bool threeD, const BoxLines& lines) {
  const auto backColor = static_cast<std::uint8_t>(back);
  const Rect visible = area.Intersect(clip);
  // The fill covers the border cells too, so it has to come before the edges, which overwrite it.
  screen.Fill(visible, Cell{' ', static_cast<std::uint8_t>(fore), backColor});
  // A border needs two rows and two columns for its corners; anything smaller stays a plain filled
  // area.
  if (area.height < 2 || area.width < 2) return;

  // Light top and left edges, dark bottom and right ones (corners included), as if lit
  // from the top left; flat borders take the fore colour.
  const auto light = threeD ? kLightEdge : static_cast<std::uint8_t>(fore);
  const auto dark = threeD ? kDarkEdge : static_cast<std::uint8_t>(fore);
  const int last = area.bottom() - 1;
  const int right = area.right() - 1;
  // The horizontal edges run between the corners: a box at column 10 with width 5 gets them in
  // columns 11 to 13. Each strip is clipped after it is placed, so a partly hidden box is cut off,
  // not squeezed.
  const Rect edge{0, area.left + 1, 1, area.width - 2};
  screen.Fill(Rect{area.top, edge.left, 1, edge.width}.Intersect(clip),
              Cell{lines.horizontal, light, backColor});
  screen.Fill(Rect{last, edge.left, 1, edge.width}.Intersect(clip),
              Cell{lines.horizontal, dark, backColor});
  const Rect side{area.top + 1, 0, area.height - 2, 1};
  screen.Fill(Rect{side.top, area.left, side.height, 1}.Intersect(clip),
              Cell{lines.vertical, light, backColor});
  screen.Fill(Rect{side.top, right, side.height, 1}.Intersect(clip),
              Cell{lines.vertical, dark, backColor});
  screen.Put(area.top, area.left, Cell{lines.topLeft, light, backColor}, clip);
  screen.Put(area.top, right, Cell{lines.topRight, dark, backColor}, clip);
  screen.Put(last, area.left, Cell{lines.bottomLeft, dark, backColor}, clip);
  screen.Put(last, right, Cell{lines.bottomRight, dark, backColor}, clip);
}

}  // namespace lumeno::tk
