// Where the menu bar's titles and an open drop-down lie on the screen, and their drawing.
#pragma once

#include <optional>

#include "core/cell_screen.h"
#include "toolkit/interface_colors.h"
#include "toolkit/menu_bar.h"

namespace lumeno::tk {

// An item that can be chosen: enabled and not a separator.
bool Choosable(const MenuItem& item);

// The column of title `index` on row 0, its leading blank included; titles start at column 1.
int TitleColumn(const MenuBar& menu, int index);
int TitleWidth(const MenuTitle& title);
std::optional<int> TitleAt(const MenuBar& menu, int col);

// The bordered drop-down of title `index`, just under its title and kept on the screen.
Rect DropDownRect(const MenuBar& menu, int index);
// The item of the open drop-down shown at a cell; nullopt on its border or outside it.
std::optional<int> DropDownItemAt(const MenuBar& menu, int index, int row, int col);

// Row 0: the titles in the menu colours, `open` (if any) highlighted.
void DrawMenuBar(CellScreen& screen, const MenuBar& menu, const InterfaceColors& colors,
                 std::optional<int> open);
void DrawDropDown(CellScreen& screen, const MenuBar& menu, int index,
                  std::optional<int> highlighted, const InterfaceColors& colors);

}  // namespace lumeno::tk
