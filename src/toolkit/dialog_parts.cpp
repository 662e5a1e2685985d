/*
 * Measures, places, draws and hit-tests the parts that the toolkit's boxes share. A box is placed
 * first, then its button row inside it, and the same button rectangles serve for drawing and for
 * matching clicks. ButtonClicks remembers between events which button a press landed on.
 */
#include "toolkit/dialog_parts.h"

#include <algorithm>
#include <string>

#include "toolkit/control.h"

namespace lumeno::tk {
namespace {

constexpr std::string_view kOk = "[   OK   ]";
constexpr std::string_view kCancel = "[ Cancel ]";
constexpr int kButtonGap = 2;

}  // namespace

Rect CentredBox(int height, int width) {
  // The division rounds down, so 5 spare rows leave 2 above the box and 3 below.
  return Rect{(kScreenRows - height) / 2, (kScreenCols - width) / 2, height, width};
}

void DrawTitledBox(CellScreen& screen, const Rect& box, std::string_view title,
                   const InterfaceColors& colors) {
  DrawBorderedBox(screen, box, kScreenRect, kBoxFore, kBoxBack, colors.threeD);
  if (title.empty()) return;
  const std::string shown = " " + std::string(title) + " ";
  // In a box 26 wide the title Open takes 6 cells with its spaces and starts 10 from the left. A
  // title too long starts just after the corner, and the clip keeps both corners whole.
  const int col = box.left + std::max(1, (box.width - static_cast<int>(shown.size())) / 2);
  screen.Text(box.top, col, shown, kBoxFore, kBoxBack,
              Rect{box.top, box.left + 1, 1, box.width - 2});
}

int ButtonRowWidth(int count) {
  const auto ok = static_cast<int>(kOk.size());
  return count == 2 ? ok + kButtonGap + static_cast<int>(kCancel.size()) : ok;
}

ButtonRow LayOutButtons(int count, int row, const Rect& box) {
  ButtonRow buttons;
  buttons.count = count == 2 ? 2 : 1;
  // Two buttons in a box 26 wide start 2 from its left: OK covers offsets 2 to 11, Cancel 14 to
  // 23.
  const int left = box.left + (box.width - ButtonRowWidth(buttons.count)) / 2;
  buttons.ok = Rect{row, left, 1, static_cast<int>(kOk.size())};
  if (buttons.count == 2) {
    buttons.cancel =
        Rect{row, buttons.ok.right() + kButtonGap, 1, static_cast<int>(kCancel.size())};
  }
  return buttons;
}

void DrawButtons(CellScreen& screen, const ButtonRow& buttons, const InterfaceColors& colors,
                 const Rect& clip) {
  const auto litFore = static_cast<std::uint8_t>(colors.menuSelectedFore);
  const auto litBack = static_cast<std::uint8_t>(colors.menuSelectedBack);
  screen.Text(buttons.ok.top, buttons.ok.left, kOk, litFore, litBack, clip);
  if (buttons.count == 2) {
    screen.Text(buttons.cancel.top, buttons.cancel.left, kCancel, kBoxFore, kBoxBack, clip);
  }
}

int ButtonClicks::At(int row, int col) const {
  if (buttons_.ok.Contains(row, col)) return 1;
  if (buttons_.cancel.Contains(row, col)) return 2;
  return 0;
}

std::optional<int> ButtonClicks::Take(const MouseInput& mouse) {
  if (mouse.button != MouseButton::Left) return std::nullopt;
  const int button = At(mouse.row, mouse.col);
  if (mouse.action == MouseAction::Press) {
    // A press beside the buttons stores 0, so a release over a button then answers nothing.
    pressed_ = button;
  } else if (button != 0 && button == pressed_) {
    return button;
  } else {
    pressed_ = 0;
  }
  return std::nullopt;
}

}  // namespace lumeno::tk
