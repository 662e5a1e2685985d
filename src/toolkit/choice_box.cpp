/*
 * Runs a modal list box: it computes where the parts stand, feeds input to the list and the button
 * row, and reports the choice. The layout is made once in the constructor, and drawing, list and
 * clicks all work from it. Take returns nullopt while the box stays open, an index when an entry
 * is chosen and -1 for a cancel.
 */
#include "toolkit/choice_box.h"

#include <algorithm>
#include <utility>

#include "toolkit/control.h"

namespace lumeno::tk {
// With a longest entry of 10 and a short title, the list is 14 wide, the two buttons need 22, and
// the box becomes 26 wide.
ChoiceBoxLayout LayOutChoiceBox(const std::vector<std::string>& items, std::string_view title) {
  ChoiceBoxLayout layout;
  layout.title = title;
  int longest = 0;
  for (const std::string& item : items) longest = std::max(longest, static_cast<int>(item.size()));
  // The list: its border and a margin round each entry.
  const int listWidth = std::min(kScreenCols - 4, longest + 4);
  // An empty list still gets one row, and 20 entries get 14.
  const int rows = std::clamp(static_cast<int>(items.size()), 1, kChoiceBoxRows);
  const int listHeight = rows + 2;
  const int inside = std::max({listWidth, ButtonRowWidth(2), static_cast<int>(title.size()) + 2});
  const int width = std::min(kScreenCols, inside + 4);
  // Border, blank, list, blank, buttons, blank, border.
  const int height = listHeight + 6;
  layout.box = CentredBox(height, width);
  layout.list = Rect{layout.box.top + 2, layout.box.left + 2, listHeight, listWidth};
  layout.buttons = LayOutButtons(2, layout.box.bottom() - 3, layout.box);
  return layout;
}

// layout_ must be initialised first: list_ takes its place from it, and clicks_ keeps a reference
// to its buttons.
ChoiceBox::ChoiceBox(std::vector<std::string> items, std::string_view title)
    : layout_(LayOutChoiceBox(items, title)),
      list_("list", nullptr, DesignOnForm(layout_.list)),
      clicks_(layout_.buttons) {
  list_.SetBackColor(kBoxBack);
  list_.SetForeColor(kBoxFore);
  for (std::string& item : items) list_.AddItem(std::move(item));
  if (list_.listCount() > 0) list_.SetListIndex(0);
}

std::optional<int> ChoiceBox::Take(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    if (key->key == Key::Enter) return list_.listIndex();
    if (key->key == Key::Esc) return -1;
    list_.HandleKey(*key);
    return std::nullopt;
  }
  if (const auto* wheel = std::get_if<WheelInput>(&event)) {
    if (list_.ScreenRect().Contains(wheel->row, wheel->col)) list_.HandleWheel(*wheel);
    return std::nullopt;
  }
  const auto& mouse = std::get<MouseInput>(event);
  const bool onList = list_.Interior().Contains(mouse.row, mouse.col);
  if (mouse.button == MouseButton::Left && mouse.action == MouseAction::Press) {
    // A press that hits no entry resets this to -1, so a later release on the list chooses
    // nothing.
    pressedEntry_ = onList && list_.SelectAtScreenRow(mouse.row) ? list_.listIndex() : -1;
  } else if (mouse.button == MouseButton::Left && onList && pressedEntry_ >= 0) {
    // The release on the entry the button went down on chooses it.
    const int pressed = std::exchange(pressedEntry_, -1);
    // Pressing entry 3 and releasing on entry 5 leaves 5 selected, but the box stays open.
    if (list_.SelectAtScreenRow(mouse.row) && list_.listIndex() == pressed) return pressed;
  }
  // Presses come through here as well, because a button click needs both its press and its
  // release.
  if (const std::optional<int> button = clicks_.Take(mouse)) {
    return *button == 1 ? list_.listIndex() : -1;
  }
  return std::nullopt;
}

void ChoiceBox::Draw(CellScreen& screen, const InterfaceColors& colors) const {
  DrawTitledBox(screen, layout_.box, layout_.title, colors);
  list_.Draw(screen, DrawContext{colors, &list_});
  DrawButtons(screen, layout_.buttons, colors, layout_.box.Inner());
}

}  // namespace lumeno::tk
