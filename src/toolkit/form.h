// A form: its controls in creation order (later ones draw on top), its menu bar, the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/menu_bar.h"

namespace lumeno::tk {

class Form {
 public:
  explicit Form(std::string name) : name_(std::move(name)) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // Creates a control; `container` is nullptr for the form itself.
  template <typename T, typename... Args>
  T& Create(std::string name, Control* container, Rect design, Args&&... args) {
    auto control =
        std::make_unique<T>(std::move(name), container, design, std::forward<Args>(args)...);
    T& ref = *control;
    ref.CountChangesIn(changes_);
    controls_.push_back(std::move(control));
    return ref;
  }

  // The control with this name; raises fault 5 when there is none.
  Control& Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  MenuBar& menu() { return menu_; }
  const MenuBar& menu() const { return menu_; }

  Control* focus() const { return focus_; }
  // Gives `control` the focus; a control that is not shown raises fault 5.
  void SetFocus(Control& control);
  // The next or previous tab stop after the focus in TabIndex order, wrapping.
  Control* NextTabStop(bool backwards) const;
  // The topmost shown control under a screen cell, nullptr if none (row 0 is the menu).
  Control* ControlAt(int row, int col) const;

  // The form's background colours, drawn first (a control over the whole form hides them).
  int backColor = 7;
  int foreColor = 0;
  std::function<void()> load;
  // Runs once after `load`, when the form is to be shown and before any event is taken; a
  // box it opens shows over the form.
  std::function<void()> shown;

  // Draws the form's interior, below the menu bar: its colours and every shown control.
  void DrawControls(CellScreen& screen, const DrawContext& context) const;
  // The changes the controls have had so far: a drawing of them serves while this stays.
  std::uint64_t changes() const { return changes_.count(); }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Control>> controls_;
  MenuBar menu_;
  Control* focus_ = nullptr;
  ChangeCount changes_;
};

}  // namespace lumeno::tk
