#pragma once

#include "toolkit/control.h"

namespace lumeno::tk {

// A bordered, filled box, drawn over what lies beneath it while visible; it may hold
// other controls. Also what a picture box is on a text screen.
class Frame : public Control {
 public:
  Frame(std::string name, Control* container, Rect design)
      : Control(std::move(name), container, design) {}
  Rect Interior() const override;
  void Draw(CellScreen& screen, const DrawContext& context) const override;
};

}  // namespace lumeno::tk
