// The open menu: which drop-down is open, which item is lit, and what input does to them.
#pragma once

#include <optional>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/interface_colors.h"
#include "toolkit/menu_bar.h"

namespace lumeno::tk {

class OpenMenu {
 public:
  // Opens the drop-down of title `title` with its first choosable item lit.
  OpenMenu(MenuBar& menu, int title);

  // Takes one event; true once the menu has closed, with or without a choice.
  bool Take(const InputEvent& event);
  // The item chosen, if the menu closed with one.
  MenuItem* chosen() const { return chosen_; }

  // The menu bar with the open title highlighted, and its drop-down.
  void Draw(CellScreen& screen, const InterfaceColors& colors) const;

 private:
  void TakeKey(const KeyInput& key);
  void TakeMouse(const MouseInput& mouse);
  // An item's or (with Alt) a title's access letter.
  void TakeLetter(char letter, bool alt);
  const MenuTitle& Title() const;
  int TitleCount() const;
  void SwitchTo(int title);
  void Choose(int item);

  MenuBar& menu_;
  int open_;
  std::optional<int> lit_;
  MenuItem* chosen_ = nullptr;
  bool closed_ = false;
};

}  // namespace lumeno::tk
