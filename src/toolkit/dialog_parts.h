// What the toolkit's boxes are made of: the bordered box with its title, black on white,
// and the button row, "OK" alone or "OK" and "Cancel".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {

inline constexpr std::uint8_t kBoxFore = 0;
inline constexpr std::uint8_t kBoxBack = 7;

// A box of `height` rows and `width` columns in the middle of the screen.
Rect CentredBox(int height, int width);

// The border and the filled interior, the title (if any) centred in the top border.
void DrawTitledBox(CellScreen& screen, const Rect& box, std::string_view title,
                   const InterfaceColors& colors);

struct ButtonRow {
  int count = 1;  // 1: OK; 2: OK and Cancel
  Rect ok;
  Rect cancel;  // empty with one button
};

// The columns the row takes: 10 for one button, 22 for two.
int ButtonRowWidth(int count);
// The row centred in `box` on screen row `row`.
ButtonRow LayOutButtons(int count, int row, const Rect& box);
// OK stands out in the menu's highlight colours, since Enter chooses it.
void DrawButtons(CellScreen& screen, const ButtonRow& buttons, const InterfaceColors& colors,
                 const Rect& clip);

// 1 for OK, 2 for Cancel once a left button goes down and comes up on the same button;
// nullopt for every other mouse event.
class ButtonClicks {
 public:
  explicit ButtonClicks(const ButtonRow& buttons) : buttons_(buttons) {}
  std::optional<int> Take(const MouseInput& mouse);

 private:
  int At(int row, int col) const;
  const ButtonRow& buttons_;
  int pressed_ = 0;
};

}  // namespace lumeno::tk
