/*
 * Holds a value between two bounds and shows it as a thumb on a vertical track with an arrow at
 * each end. Draw fills the whole bar with track cells first and puts the arrows and the thumb over
 * them.
 */
#include "toolkit/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumeno::tk {
namespace {

constexpr int kLimit = 32767;
constexpr std::uint8_t kUpArrow = 30;
constexpr std::uint8_t kDownArrow = 31;
constexpr std::uint8_t kTrack = 176;
constexpr std::uint8_t kThumb = 219;
constexpr std::uint8_t kFore = 0;
constexpr std::uint8_t kBack = 7;

}  // namespace

void VScrollBar::SetMax(int max) {
  max_ = std::clamp(max, 0, kLimit);
  // A lower maximum pulls the value down with it. The bounds are sorted because std::clamp needs
  // the smaller one first.
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  Changed();
}

void VScrollBar::SetValue(int value) {
  Changed(value_, std::clamp(value, std::min(min_, max_), std::max(min_, max_)));
}

int VScrollBar::ThumbRow() const {
  const int track = height() - 2;
  // Equal bounds would make the division below divide by zero.
  if (track <= 1 || max_ == min_) return 0;
  const double share = static_cast<double>(value_ - min_) / static_cast<double>(max_ - min_);
  // At height 12 the track has 10 rows, so halfway gives 0.5 * 9 = 4.5, which rounds to row 5.
  return static_cast<int>(std::lround(share * (track - 1)));
}

void VScrollBar::Draw(CellScreen& screen, const DrawContext&) const {
  const Rect area = ScreenRect();
  const Rect clip = area.Intersect(ContainerClip());
  screen.Fill(clip, Cell{kTrack, kFore, kBack});
  if (area.height < 2) return;
  const int last = area.bottom() - 1;
  for (int col = area.left; col < area.right(); ++col) {
    screen.Put(area.top, col, Cell{kUpArrow, kFore, kBack}, clip);
    screen.Put(last, col, Cell{kDownArrow, kFore, kBack}, clip);
    if (area.height > 2)
      screen.Put(area.top + 1 + ThumbRow(), col, Cell{kThumb, kFore, kBack}, clip);
  }
}

}  // namespace lumeno::tk
