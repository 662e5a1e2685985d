#pragma once

#include <vector>

#include "toolkit/control.h"

namespace lumeno::tk {

enum class Alignment { Left, Center, Right };

// A stretch of a caption: `length` characters from `start` (from 0).
struct CaptionSpan {
  int start = 0;
  int length = 0;
  bool operator==(const CaptionSpan&) const = default;
};

// One row of CP437 text in its colours, aligned and clipped to its width; marked stretches
// of the caption show in reverse video.
class Label : public Control {
 public:
  Label(std::string name, Control* container, Rect design, Alignment alignment)
      : Control(std::move(name), container, design), alignment_(alignment) {}
  Alignment alignment() const { return alignment_; }
  const std::vector<CaptionSpan>& marks() const { return marks_; }
  void SetMarks(std::vector<CaptionSpan> marks);
  bool ClicksOnRelease() const override { return true; }
  void Draw(CellScreen& screen, const DrawContext& context) const override;

 private:
  Alignment alignment_;
  std::vector<CaptionSpan> marks_;
};

}  // namespace lumeno::tk
