#pragma once

#include <deque>
#include <string>

#include "core/input_event.h"
#include "toolkit/control.h"

namespace lumeno::tk {

// A bordered list of CP437 items, height - 2 of them visible, scrolled to keep the
// selection in view.
class ListBox : public Control {
 public:
  ListBox(std::string name, Control* container, Rect design)
      : Control(std::move(name), container, design) {
    SetTabStop(true);
  }

  void AddItem(std::string item);  // appends, unsorted
  void RemoveItem(int index);      // fault 5 for an index the list does not have
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int index) const;  // fault 381 out of range
  int listIndex() const { return listIndex_; }
  // -1 for none; a value of ListCount or more (or below -1) raises fault 381.
  void SetListIndex(int index);
  int topIndex() const { return topIndex_; }
  int VisibleRows() const { return height() - 2; }

  // The list's own handling of a key: Up/Left previous, Down/Right next, PgUp/PgDn a
  // screenful, Home/End, a character the next entry that begins with it (letter case
  // ignored, wrapping). Stops at the ends. Returns whether the key was one of these.
  bool HandleKey(const KeyInput& key) override;
  // The left button selects the entry under it, if any, and takes the focus.
  bool HandlePress(const MouseInput& mouse) override;
  // Selects the entry shown on screen row `row`, if there is one there.
  bool SelectAtScreenRow(int row);
  // Moves the view by `rows` entries (up when negative), as far as the list goes; the
  // selection moves with it where it would leave the view.
  void ScrollBy(int rows);
  // The wheel scrolls the view by kWheelRows entries a notch.
  bool HandleWheel(const WheelInput& wheel) override;
  static constexpr int kWheelRows = 3;

  Rect Interior() const override;
  void Draw(CellScreen& screen, const DrawContext& context) const override;

 private:
  void Select(int index);  // clamps, moves topIndex to keep it in view
  std::deque<std::string> items_;
  int listIndex_ = -1;
  int topIndex_ = 0;
};

}  // namespace lumeno::tk
