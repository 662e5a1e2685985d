// A box that offers a list of entries to choose one from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/dialog_parts.h"
#include "toolkit/interface_colors.h"
#include "toolkit/list_box.h"

namespace lumeno::tk {

inline constexpr int kChoiceBoxRows = 14;  // entries in view at once

struct ChoiceBoxLayout {
  Rect box;
  std::string title;
  Rect list;  // the list's border included, on screen
  ButtonRow buttons;
};

ChoiceBoxLayout LayOutChoiceBox(const std::vector<std::string>& items, std::string_view title);

// Up, Down, PgUp, PgDn, Home, End and a first letter move in the list; Enter, OK or a
// click on an entry chooses, Esc or Cancel chooses none. The first entry is selected.
class ChoiceBox {
 public:
  ChoiceBox(std::vector<std::string> items, std::string_view title);
  ChoiceBox(const ChoiceBox&) = delete;
  ChoiceBox& operator=(const ChoiceBox&) = delete;

  // Once the event answers the box: the index chosen, or -1 for none; nullopt before.
  std::optional<int> Take(const InputEvent& event);
  const ListBox& list() const { return list_; }
  const ChoiceBoxLayout& layout() const { return layout_; }

  void Draw(CellScreen& screen, const InterfaceColors& colors) const;

 private:
  ChoiceBoxLayout layout_;
  ListBox list_;
  ButtonClicks clicks_;
  int pressedEntry_ = -1;  // the entry the left button went down on
};

}  // namespace lumeno::tk
