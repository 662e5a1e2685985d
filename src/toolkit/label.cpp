/*
 * Paints the label's one row in three passes: a blank fill, the aligned caption, then a colour
 * swap on the marked cells. The swap reads back what is already on the screen, so the text must be
 * drawn before the marks.
 */
#include "toolkit/label.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace lumeno::tk {

void Label::SetMarks(std::vector<CaptionSpan> marks) {
  Changed(marks_, std::move(marks));
}

void Label::Draw(CellScreen& screen, const DrawContext&) const {
  const Rect area = ScreenRect();
  const Rect clip = area.Intersect(ContainerClip());
  const auto fore = static_cast<std::uint8_t>(foreColor());
  const auto back = static_cast<std::uint8_t>(backColor());
  screen.Fill(clip, Cell{' ', fore, back});

  // A caption wider than the label shows its beginning whatever the alignment.
  const int spare = std::max(0, width() - static_cast<int>(caption().size()));
  int offset = 0;
  // An odd spare cell goes to the right: 3 spare cells give an offset of 1.
  if (alignment_ == Alignment::Center) offset = spare / 2;
  if (alignment_ == Alignment::Right) offset = spare;
  screen.Text(area.top, area.left + offset, caption(), fore, back, clip);
  for (const CaptionSpan& mark : marks_) {
    // A mark may reach past the caption: start 3 and length 10 on a caption of 5 reverse cells 3
    // and 4.
    const int end = std::min(mark.start + mark.length, static_cast<int>(caption().size()));
    for (int i = std::max(0, mark.start); i < end; ++i) {
      const int col = area.left + offset + i;
      if (!clip.Contains(area.top, col)) continue;
      Cell cell = screen.At(area.top, col);
      std::swap(cell.fore, cell.back);
      screen.Put(area.top, col, cell);
    }
  }
}

}  // namespace lumeno::tk
