/*
 * Keeps a list of strings, the index of the selected one and the index of the first one in view,
 * and paints what fits inside a border. Keys and presses change the selection through Select,
 * which scrolls just far enough to show it. The wheel goes through ScrollBy instead, which moves
 * the view first and then pulls the selection along. A `listIndex_` of -1 means that nothing is
 * selected, and the code that moves the view counts a box too low for entries as having one row.
 */
#include "toolkit/list_box.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/case_fold.h"
#include "core/fault.h"

namespace lumeno::tk {
namespace {

constexpr std::uint8_t kMoreAbove = 24;
constexpr std::uint8_t kMoreBelow = 25;

// Swaps the colours of the border cells of `area` that lie in `visible`.
void ReverseBorder(CellScreen& screen, const Rect& visible, const Rect& area) {
  // The edges are those of the whole `area`, so a box cut off by its container gets no reversed
  // line along the cut.
  for (int row = visible.top; row < visible.bottom(); ++row) {
    for (int col = visible.left; col < visible.right(); ++col) {
      const bool border = row == area.top || row == area.bottom() - 1 || col == area.left ||
                          col == area.right() - 1;
      if (!border) continue;
      Cell cell = screen.At(row, col);
      std::swap(cell.fore, cell.back);
      screen.Put(row, col, cell, visible);
    }
  }
}

}  // namespace

void ListBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Changed();
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= listCount()) throw Fault(fault_code::kIllegalFunctionCall);
  items_.erase(items_.begin() + index);
  // Removing the selected entry leaves none selected. Removing one above it moves the index down
  // so that it still names the same entry: 5 becomes 4 when entry 2 goes.
  if (index == listIndex_) {
    listIndex_ = -1;
  } else if (index < listIndex_) {
    --listIndex_;
  }
  // Keep the same entries in view, and the view filled when the list has shrunk.
  if (index < topIndex_) --topIndex_;
  // With 10 entries left and 4 rows the top can be at most 6; a list shorter than the view gets 0.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, listCount() - std::max(1, VisibleRows())));
  Changed();
}

const std::string& ListBox::Item(int index) const {
  if (index < 0 || index >= listCount()) throw Fault(fault_code::kInvalidPropertyArrayIndex);
  return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= listCount()) throw Fault(fault_code::kInvalidPropertyArrayIndex);
  // -1 must not go through Select, which would clamp it to entry 0.
  if (index == -1) {
    Changed(listIndex_, -1);
  } else {
    Select(index);
  }
}

void ListBox::Select(int index) {
  // An empty list would give std::clamp the bounds 0 and -1, and it needs the lower one first.
  if (items_.empty()) return;
  const int selected = std::clamp(index, 0, listCount() - 1);
  const int rows = std::max(1, VisibleRows());
  Changed(listIndex_, selected);
  if (selected < topIndex_) Changed(topIndex_, selected);
  // With 4 rows and the top at 0, selecting entry 6 moves the top to 3, so the entry lands on the
  // last visible row.
  if (selected >= topIndex_ + rows) Changed(topIndex_, selected - rows + 1);
}

bool ListBox::HandleKey(const KeyInput& key) {
  // With no selection, the arrow and page keys go to the first entry. Targets beyond either end
  // are left as they are here, since Select clamps them.
  const bool none = listIndex_ < 0;
  const int page = std::max(1, VisibleRows());
  int target = listIndex_;
  switch (key.key) {
    case Key::Up:
    case Key::Left:
      target = none ? 0 : listIndex_ - 1;
      break;
    case Key::Down:
    case Key::Right:
      target = none ? 0 : listIndex_ + 1;
      break;
    case Key::PgUp:
      target = none ? 0 : listIndex_ - page;
      break;
    case Key::PgDn:
      target = none ? 0 : listIndex_ + page;
      break;
    case Key::Home:
      target = 0;
      break;
    case Key::End:
      target = listCount() - 1;
      break;
    case Key::Char: {
      if (key.mods.ctrl || key.mods.alt || key.unmapped != 0) return false;
      const char wanted = CaseFolded(static_cast<char>(key.ch));
      const int count = listCount();
      // The search starts behind the selection and comes to the selected entry last, so repeating
      // a letter steps through its matches: with 5 entries and 3 selected the order is 4, 0, 1, 2,
      // 3. Without a selection, -1 + 1 starts it at 0. An empty list never enters the loop, which
      // keeps `count` from being a zero divisor.
      for (int step = 1; step <= count; ++step) {
        const int index = (listIndex_ + step) % count;
        const std::string& item = items_[static_cast<std::size_t>(index)];
        if (!item.empty() && CaseFolded(item.front()) == wanted) {
          Select(index);
          break;
        }
      }
      // A character that matches no entry still counts as handled.
      return true;
    }
    default:
      return false;
  }
  if (!items_.empty()) Select(target);
  return true;
}

bool ListBox::HandlePress(const MouseInput& mouse) {
  if (mouse.button != MouseButton::Left) return false;
  SelectAtScreenRow(mouse.row);
  // A left press on the border or below the last entry is consumed too, though it selects nothing.
  return true;
}

bool ListBox::SelectAtScreenRow(int row) {
  const Rect inner = Interior();
  if (row < inner.top || row >= inner.bottom()) return false;
  const int index = topIndex_ + (row - inner.top);
  if (index >= listCount()) return false;
  Select(index);
  return true;
}

void ListBox::ScrollBy(int rows) {
  const int shown = std::max(1, VisibleRows());
  Changed(topIndex_, std::clamp(topIndex_ + rows, 0, std::max(0, listCount() - shown)));
  // With 4 rows and entry 1 selected, scrolling from top 0 to top 3 moves the selection to 3. A
  // list without a selection stays without one.
  if (listIndex_ >= 0)
    Changed(listIndex_, std::clamp(listIndex_, topIndex_, topIndex_ + shown - 1));
}

bool ListBox::HandleWheel(const WheelInput& wheel) {
  ScrollBy(wheel.turn == WheelTurn::Up ? -kWheelRows : kWheelRows);
  return true;
}

Rect ListBox::Interior() const {
  return ScreenRect().Inner();
}

void ListBox::Draw(CellScreen& screen, const DrawContext& context) const {
  const Rect area = ScreenRect();
  const Rect clip = ContainerClip();
  // The list that has the focus shows it in its own cells, whatever the terminal's cursor:
  // a double border, or where that looks single, its border in reverse (marks included).
  const bool focused = context.focus == this;
  DrawBorderedBox(screen, area, clip, foreColor(), backColor(), context.colors.threeD,
                  focused ? glyph::kDoubleLines : glyph::kSingleLines);

  const Rect inner = Interior();
  const Rect innerClip = inner.Intersect(clip);
  const auto fore = static_cast<std::uint8_t>(foreColor());
  const auto back = static_cast<std::uint8_t>(backColor());
  const int rows = std::max(0, VisibleRows());
  for (int r = 0; r < rows; ++r) {
    const int index = topIndex_ + r;
    if (index >= listCount()) break;
    const bool selected = index == listIndex_;
    const std::uint8_t f = selected ? back : fore;
    const std::uint8_t b = selected ? fore : back;
    const int row = inner.top + r;
    // The fill spans the inner width, so the selected entry shows as a full bar and not just
    // behind its text.
    screen.Fill(Rect{row, inner.left, 1, inner.width}.Intersect(innerClip), Cell{' ', f, b});
    // A margin of one cell where the entry leaves room for it; "1000" in four cells shows whole.
    const std::string& item = items_[static_cast<std::size_t>(index)];
    const int margin = static_cast<int>(item.size()) < inner.width ? 1 : 0;
    screen.Text(row, inner.left + margin, item, f, b, innerClip);
  }

  // Marks on the right border tell that entries lie above or below the view.
  if (listCount() > rows && rows > 0) {
    const int col = area.right() - 1;
    const auto mark = context.colors.threeD ? kDarkEdge : fore;
    if (topIndex_ > 0) screen.Put(inner.top, col, Cell{kMoreAbove, mark, back}, clip);
    if (topIndex_ + rows < listCount()) {
      screen.Put(inner.bottom() - 1, col, Cell{kMoreBelow, mark, back}, clip);
    }
  }

  // This has to follow the marks, because it swaps whatever colours the border cells hold by now.
  if (focused && !context.doubleLines) ReverseBorder(screen, area.Intersect(clip), area);
  if (focused) {
    // Without a selection the cursor goes to the first row. If that cell is clipped away,
    // `screen.cursor` keeps its earlier value.
    const int row = inner.top + (listIndex_ >= 0 ? listIndex_ - topIndex_ : 0);
    if (innerClip.Contains(row, inner.left)) screen.cursor = std::pair{row, inner.left};
  }
}

}  // namespace lumeno::tk
