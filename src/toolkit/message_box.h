// The layout, look and input of a message box; the toolkit runs it modally.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/dialog_parts.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {

inline constexpr int kMessageBoxMaxLines = 18;

struct MessageBoxLayout {
  Rect box;
  std::string title;
  std::vector<std::string> lines;  // CP437, at most kMessageBoxMaxLines
  ButtonRow buttons;
};

// `buttons` 1 gives OK and Cancel, any other value OK alone.
MessageBoxLayout LayOutMessageBox(std::string_view text, int buttons, std::string_view title);
void DrawMessageBox(CellScreen& screen, const MessageBoxLayout& layout,
                    const InterfaceColors& colors);

// What input does to an open box: Enter is OK, Esc Cancel (OK with one button), a left
// click on a button that went down and came up on it is that button.
class MessageBoxInput {
 public:
  explicit MessageBoxInput(const MessageBoxLayout& layout)
      : layout_(layout), clicks_(layout.buttons) {}
  // 1 for OK, 2 for Cancel once the event answers the box; nullopt before.
  std::optional<int> Take(const InputEvent& event);

 private:
  const MessageBoxLayout& layout_;
  ButtonClicks clicks_;
};

}  // namespace lumeno::tk
