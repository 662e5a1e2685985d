#pragma once

#include "toolkit/control.h"

namespace lumeno::tk {

// A bordered, filled box; drawn over what lies beneath it while visible.
class PictureBox : public Control {
 public:
  PictureBox(std::string name, Control* container, Rect design)
      : Control(std::move(name), container, design) {}
  Rect Interior() const override;
  void Draw(CellScreen& screen, const DrawContext& context) const override;
};

}  // namespace lumeno::tk
