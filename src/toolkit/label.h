#pragma once

#include "toolkit/control.h"

namespace lumeno::tk {

enum class Alignment { Left, Center, Right };

// One row of CP437 text in its colours, aligned and clipped to its width.
class Label : public Control {
 public:
  Label(std::string name, Control* container, Rect design, Alignment alignment)
      : Control(std::move(name), container, design), alignment_(alignment) {}
  Alignment alignment() const { return alignment_; }
  bool ClicksOnRelease() const override { return true; }
  void Draw(CellScreen& screen, const DrawContext& context) const override;

 private:
  Alignment alignment_;
};

}  // namespace lumeno::tk
