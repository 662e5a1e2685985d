// A label that counts how often the form draws it, for tests of when forms are drawn again.
#pragma once

#include "toolkit/label.h"

namespace lumeno::tk {

class CountedLabel : public Label {
 public:
  using Label::Label;
  void Draw(CellScreen& screen, const DrawContext& context) const override {
    ++draws;
    Label::Draw(screen, context);
  }
  mutable int draws = 0;
};

}  // namespace lumeno::tk
