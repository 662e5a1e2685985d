/*
 * Computes where titles and drop-downs lie from the captions alone, and draws them from the same
 * figures. Nothing is stored: hit tests and drawing both go through TitleColumn and DropDownRect,
 * so a click lands on what is shown. A change to widths or margins belongs in those functions and
 * must be matched by the offsets used in drawing.
 */
#include "toolkit/menu_view.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/box_glyphs.h"
#include "toolkit/menu_text.h"

namespace lumeno::tk {
namespace {

using namespace glyph;

constexpr int kShortcutGap = 3;  // blanks between the longest text and the shortcut column

std::uint8_t Color(int value) {
  return static_cast<std::uint8_t>(value);
}

}  // namespace

bool Choosable(const MenuItem& item) {
  return item.enabled && !item.IsSeparator();
}

int TitleWidth(const MenuTitle& title) {
  // One blank on each side of the caption: "&Menu" shows 4 characters and takes 6 columns.
  return ShownLength(title.caption) + 2;
}

int TitleColumn(const MenuBar& menu, int index) {
  // Titles follow each other without a gap: two titles of width 6 start at columns 1 and 7, and a
  // third at 13.
  int col = 1;
  for (int i = 0; i < index; ++i) col += TitleWidth(menu.titles()[static_cast<std::size_t>(i)]);
  return col;
}

std::optional<int> TitleAt(const MenuBar& menu, int col) {
  const int count = static_cast<int>(menu.titles().size());
  for (int i = 0; i < count; ++i) {
    const int left = TitleColumn(menu, i);
    // The right end is exclusive, so a column shared by two neighbours is impossible; column 0 and
    // the columns after the last title belong to none.
    if (col >= left && col < left + TitleWidth(menu.titles()[static_cast<std::size_t>(i)])) {
      return i;
    }
  }
  return std::nullopt;
}

Rect DropDownRect(const MenuBar& menu, int index) {
  const MenuTitle& title = menu.titles()[static_cast<std::size_t>(index)];
  int text = 0;
  int shortcut = 0;
  for (const MenuItem& item : title.items) {
    // A separator is drawn across whatever width there is, so it has no say in the width.
    if (item.IsSeparator()) continue;
    text = std::max(text, ShownLength(item.Text()));
    shortcut = std::max(shortcut, static_cast<int>(item.ShortcutText().size()));
  }
  // A border and a blank margin on each side.
  const int width = std::min(kScreenCols, text + (shortcut > 0 ? kShortcutGap + shortcut : 0) + 4);
  // Moves the box left when it would run off the screen: a box 19 wide under a title at column 70
  // of 80 starts at 61.
  const int left = std::clamp(TitleColumn(menu, index), 0, kScreenCols - width);
  return Rect{1, left, static_cast<int>(title.items.size()) + 2, width};
}

std::optional<int> DropDownItemAt(const MenuBar& menu, int index, int row, int col) {
  const Rect inner = DropDownRect(menu, index).Inner();
  if (!inner.Contains(row, col)) return std::nullopt;
  // The box starts on row 1 with its border, so row 2 is item 0. Separators and disabled items are
  // returned as well; the caller has to test Choosable.
  return row - inner.top;
}

void DrawMenuBar(CellScreen& screen, const MenuBar& menu, const InterfaceColors& colors,
                 std::optional<int> open) {
  screen.Fill(Rect{0, 0, 1, kScreenCols},
              Cell{' ', Color(colors.menuFore), Color(colors.menuBack)});
  const int count = static_cast<int>(menu.titles().size());
  for (int i = 0; i < count; ++i) {
    const MenuTitle& title = menu.titles()[static_cast<std::size_t>(i)];
    // An empty `open` equals no index, so no title is highlighted while the menu is closed.
    const bool highlighted = open == i;
    const auto fore = Color(highlighted ? colors.menuSelectedFore : colors.menuFore);
    const auto back = Color(highlighted ? colors.menuSelectedBack : colors.menuBack);
    const int col = TitleColumn(menu, i);
    // Repaints the title's full width, blanks included, so the highlight reaches one column past
    // the caption on both sides.
    screen.Fill(Rect{0, col, 1, TitleWidth(title)}, Cell{' ', fore, back});
    DrawMarkedText(screen, 0, col + 1, title.caption, fore, Color(colors.accessKeyFore), back);
  }
}

void DrawDropDown(CellScreen& screen, const MenuBar& menu, int index,
                  std::optional<int> highlighted, const InterfaceColors& colors) {
  const MenuTitle& title = menu.titles()[static_cast<std::size_t>(index)];
  const Rect box = DropDownRect(menu, index);
  const auto fore = Color(colors.menuFore);
  const auto back = Color(colors.menuBack);
  // right() and bottom() lie one past the box, so the border cells are one less.
  const int right = box.right() - 1;
  const int last = box.bottom() - 1;

  screen.Fill(box, Cell{' ', fore, back});
  screen.Fill(Rect{box.top, box.left + 1, 1, box.width - 2}, Cell{kHorizontal, fore, back});
  screen.Fill(Rect{last, box.left + 1, 1, box.width - 2}, Cell{kHorizontal, fore, back});
  screen.Put(box.top, box.left, Cell{kTopLeft, fore, back});
  screen.Put(box.top, right, Cell{kTopRight, fore, back});
  screen.Put(last, box.left, Cell{kBottomLeft, fore, back});
  screen.Put(last, right, Cell{kBottomRight, fore, back});

  const Rect inner = box.Inner();
  const int count = static_cast<int>(title.items.size());
  for (int i = 0; i < count; ++i) {
    const MenuItem& item = title.items[static_cast<std::size_t>(i)];
    const int row = inner.top + i;
    if (item.IsSeparator()) {
      // The tee pieces replace the side borders on this row and join the line to the frame.
      screen.Put(row, box.left, Cell{kTeeRight, fore, back});
      screen.Fill(Rect{row, inner.left, 1, inner.width}, Cell{kHorizontal, fore, back});
      screen.Put(row, right, Cell{kTeeLeft, fore, back});
      continue;
    }
    screen.Put(row, box.left, Cell{kVertical, fore, back});
    screen.Put(row, right, Cell{kVertical, fore, back});

    // A highlight on an item that cannot be chosen is ignored here.
    const bool lit = highlighted == i && Choosable(item);
    auto itemFore = Color(lit ? colors.menuSelectedFore : colors.menuFore);
    const auto itemBack = Color(lit ? colors.menuSelectedBack : colors.menuBack);
    auto accessFore = Color(colors.accessKeyFore);
    // The access letter loses its own colour too, so a disabled item looks uniformly dimmed.
    if (!item.enabled) itemFore = accessFore = Color(colors.disabledItemFore);
    screen.Fill(Rect{row, inner.left, 1, inner.width}, Cell{' ', itemFore, itemBack});
    DrawMarkedText(screen, row, inner.left + 1, item.Text(), itemFore, accessFore, itemBack, inner);
    const std::string_view shortcut = item.ShortcutText();
    // Right-aligned with one blank before the border: if inner.right() is 19, "F1" starts at
    // column 16 and leaves 18 blank.
    screen.Text(row, inner.right() - 1 - static_cast<int>(shortcut.size()), shortcut, itemFore,
                itemBack, inner);
  }
}

}  // namespace lumeno::tk
