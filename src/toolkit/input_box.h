// A box that asks for one line of text: a prompt, a text field, OK and Cancel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/dialog_parts.h"
#include "toolkit/interface_colors.h"
#include "toolkit/text_field.h"

namespace lumeno::tk {

struct InputBoxLayout {
  Rect box;
  std::string title;
  std::string prompt;  // CP437
  Rect field;          // on screen
  ButtonRow buttons;
};

// The field is `maxLength` + 1 wide, so that the cursor fits behind a full text.
InputBoxLayout LayOutInputBox(std::string_view prompt, std::string_view title, int maxLength);

// The box and its field, taking the keys: Enter or OK answers with the text, Esc or
// Cancel without one; every other key and a click in the field go to the field.
class InputBox {
 public:
  InputBox(std::string_view prompt, std::string_view title, std::string text, int maxLength);
  InputBox(const InputBox&) = delete;
  InputBox& operator=(const InputBox&) = delete;

  // True for OK, false for Cancel once the event answers the box; nullopt before.
  std::optional<bool> Take(const InputEvent& event);
  const std::string& text() const { return field_.text(); }
  const TextField& field() const { return field_; }
  const InputBoxLayout& layout() const { return layout_; }

  void Draw(CellScreen& screen, const InterfaceColors& colors) const;

 private:
  InputBoxLayout layout_;
  TextField field_;
  ButtonClicks clicks_;
};

}  // namespace lumeno::tk
