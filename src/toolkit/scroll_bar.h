#pragma once

#include "toolkit/control.h"

namespace lumeno::tk {

// A vertical scroll bar that only shows Value against Min..Max as a thumb.
class VScrollBar : public Control {
 public:
  VScrollBar(std::string name, Control* container, Rect design)
      : Control(std::move(name), container, design) {}

  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  // Values are kept within 0..32767 and Value within Min..Max.
  void SetMax(int max);
  void SetValue(int value);
  // The row of the thumb within the track, from 0 (for tests and drawing).
  int ThumbRow() const;

  void Draw(CellScreen& screen, const DrawContext& context) const override;

 private:
  int min_ = 0;
  int max_ = 32767;
  int value_ = 0;
};

}  // namespace lumeno::tk
