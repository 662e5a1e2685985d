#pragma once

#include "toolkit/control.h"

namespace lumeno::tk {

// A bordered box that holds other controls.
class Frame : public Control {
 public:
  Frame(std::string name, Control* container, Rect design)
      : Control(std::move(name), container, design) {}
  Rect Interior() const override;
  void Draw(CellScreen& screen, const DrawContext& context) const override;
};

}  // namespace lumeno::tk
