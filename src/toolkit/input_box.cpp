/*
 * Runs a one-line text prompt with OK and Cancel. The layout is computed once, and the field and
 * the click tracker are built from it. Take gives true for Enter or OK, false for Esc or Cancel,
 * and nullopt while editing goes on; other keys go to the field.
 */
#include "toolkit/input_box.h"

#include <algorithm>

#include "toolkit/control.h"

namespace lumeno::tk {
namespace {

// The field stands out from the box: bright white on black in either scheme.
constexpr int kFieldFore = 15;
constexpr int kFieldBack = 0;

}  // namespace

InputBoxLayout LayOutInputBox(std::string_view prompt, std::string_view title, int maxLength) {
  InputBoxLayout layout;
  layout.title = title;
  layout.prompt = prompt;
  // The field is one cell wider than the longest text, at least 1 and at most the screen less four
  // columns for border and margins.
  const int fieldWidth = std::clamp(maxLength + 1, 1, kScreenCols - 4);
  // The widest part sets the width: with a prompt of 30, a field of 9 and a short title, the box
  // is 34 wide.
  const int inside = std::max({static_cast<int>(prompt.size()), fieldWidth, ButtonRowWidth(2),
                               static_cast<int>(title.size()) + 2});
  const int width = std::min(kScreenCols, inside + 4);
  // Border, blank, prompt, field, blank, buttons, blank, border.
  const int height = 8;
  layout.box = CentredBox(height, width);
  // Counting from the top border, the prompt is on row 2 and the field on row 3. The buttons land
  // on row 5, which is 8 - 3.
  layout.field = Rect{layout.box.top + 3, layout.box.left + 2, 1, fieldWidth};
  layout.buttons = LayOutButtons(2, layout.box.bottom() - 3, layout.box);
  return layout;
}

// layout_ has to be ready before field_ and clicks_, which are both built from it.
InputBox::InputBox(std::string_view prompt, std::string_view title, std::string text, int maxLength)
    : layout_(LayOutInputBox(prompt, title, maxLength)),
      field_("field", nullptr, DesignOnForm(layout_.field), maxLength),
      clicks_(layout_.buttons) {
  field_.SetBackColor(kFieldBack);
  field_.SetForeColor(kFieldFore);
  field_.SetText(std::move(text));
}

std::optional<bool> InputBox::Take(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    if (key->key == Key::Enter) return true;
    if (key->key == Key::Esc) return false;
    field_.HandleKey(*key);
    return std::nullopt;
  }
  // Wheel events must leave here, since std::get below throws for an event that is not a mouse
  // input.
  if (std::holds_alternative<WheelInput>(event)) return std::nullopt;
  const auto& mouse = std::get<MouseInput>(event);
  // The press places itself in the field and still goes on to clicks_, which has to see presses
  // outside its buttons too.
  if (mouse.action == MouseAction::Press && layout_.field.Contains(mouse.row, mouse.col)) {
    field_.HandlePress(mouse);
  }
  if (const std::optional<int> button = clicks_.Take(mouse)) return *button == 1;
  return std::nullopt;
}

void InputBox::Draw(CellScreen& screen, const InterfaceColors& colors) const {
  DrawTitledBox(screen, layout_.box, layout_.title, colors);
  const Rect inner = layout_.box.Inner();
  screen.Text(layout_.box.top + 2, layout_.box.left + 2, layout_.prompt, kBoxFore, kBoxBack, inner);
  // The field is passed as the focus, as it is the control that takes the keys here.
  field_.Draw(screen, DrawContext{colors, &field_});
  // On the blank row below the field: what became of a character without a glyph.
  screen.Text(layout_.field.top + 1, layout_.field.left, field_.note(), kBoxFore, kBoxBack, inner);
  DrawButtons(screen, layout_.buttons, colors, inner);
}

}  // namespace lumeno::tk
