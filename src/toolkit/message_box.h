// The layout and look of a message box; its modal loop lives in the toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cell_screen.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {

inline constexpr int kMessageBoxMaxLines = 18;

struct MessageBoxLayout {
  Rect box;
  std::string title;
  std::vector<std::string> lines;  // CP437, at most kMessageBoxMaxLines
  int buttonCount = 1;             // 1: OK; 2: OK and Cancel
  Rect ok;
  Rect cancel;  // empty with one button
};

// `buttons` 1 gives OK and Cancel, any other value OK alone.
MessageBoxLayout LayOutMessageBox(std::string_view text, int buttons, std::string_view title);
void DrawMessageBox(CellScreen& screen, const MessageBoxLayout& layout,
                    const InterfaceColors& colors);
// 1 for OK, 2 for Cancel, 0 when the cell is on neither button.
int MessageBoxButtonAt(const MessageBoxLayout& layout, int row, int col);

}  // namespace lumeno::tk
