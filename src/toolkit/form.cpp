/*
 * Keeps a form's controls in one list whose order serves drawing, hit testing and ties in tab
 * order. Drawing walks it forwards and hit testing backwards, so the control found under a cell is
 * the one painted last there. Hidden controls are passed over by drawing, hit testing and tabbing.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <cstdint>

#include "core/fault.h"

namespace lumeno::tk {

// With duplicate names, the control created first is found.
Control& Form::Find(std::string_view name) const {
  for (const auto& control : controls_) {
    if (control->name() == name) return *control;
  }
  throw Fault(fault_code::kIllegalFunctionCall);
}

void Form::SetFocus(Control& control) {
  if (!control.Shown()) throw Fault(fault_code::kIllegalFunctionCall);
  if (focus_ == &control) return;
  focus_ = &control;
  changes_.Note();  // the focus shows
}

Control* Form::NextTabStop(bool backwards) const {
  std::vector<Control*> stops;
  for (const auto& control : controls_) {
    if (control->tabStop() && control->Shown()) stops.push_back(control.get());
  }
  if (stops.empty()) return nullptr;
  // Equal TabIndex values keep their creation order.
  std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) {
    return a->tabIndex() < b->tabIndex();
  });
  const auto at = std::find(stops.begin(), stops.end(), focus_);
  // Without a focus, or with one that is no shown tab stop, tabbing starts at the first stop, or
  // at the last when going backwards.
  if (at == stops.end()) return backwards ? stops.back() : stops.front();
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  const std::ptrdiff_t here = at - stops.begin();
  // Adding count - 1 steps back without a negative remainder: from 0 of 4 stops, (0 + 3) % 4 gives
  // 3.
  const std::ptrdiff_t next = (here + (backwards ? count - 1 : 1)) % count;
  return stops[static_cast<std::size_t>(next)];
}

Control* Form::ControlAt(int row, int col) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const Control& control = **it;
    if (!control.Shown()) continue;
    // The part of a control cut off by its container takes no clicks.
    if (control.ScreenRect().Intersect(control.ContainerClip()).Contains(row, col)) {
      return it->get();
    }
  }
  return nullptr;
}

void Form::DrawControls(CellScreen& screen, const DrawContext& context) const {
  screen.Fill(kFormInterior, Cell{' ', static_cast<std::uint8_t>(foreColor),
                                  static_cast<std::uint8_t>(backColor)});
  for (const auto& control : controls_) {
    if (control->Shown()) control->Draw(screen, context);
  }
}

}  // namespace lumeno::tk
