// The base of every control: name, place in its container, common properties, handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "toolkit/box_glyphs.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {

// The form's interior: the screen below the menu bar, where controls on the form live.
inline constexpr Rect kFormInterior{1, 0, kScreenRows - 1, kScreenCols};

// The design of a control on no container that is to stand at `onScreen`: such a control is
// placed from the form's interior.
constexpr Rect DesignOnForm(const Rect& onScreen) {
  return Rect{onScreen.top - kFormInterior.top, onScreen.left - kFormInterior.left, onScreen.height,
              onScreen.width};
}

class Control;

// Counts the changes to what a form's controls draw, so that the form's last drawing serves
// again while none came.
class ChangeCount {
 public:
  void Note() { ++count_; }
  std::uint64_t count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

struct DrawContext {
  const InterfaceColors& colors;
  const Control* focus;     // the control that has the focus, if any
  bool doubleLines = true;  // double box lines look apart from single ones
};

// Handlers a program attaches; an empty one means the event is not handled.
struct Handlers {
  std::function<void(int keyCode, int shift)> keyDown;
  std::function<void(int keyAscii)> keyPress;
  std::function<void(int keyCode, int shift)> keyUp;
  // x and y: the cell within the control, counted from its top-left corner.
  std::function<void(int button, int shift, float x, float y)> mouseDown;
  std::function<void(int button, int shift, float x, float y)> mouseUp;
  std::function<void()> click;
  // A notch of the mouse wheel over the control or over a control inside it.
  std::function<void(WheelTurn turn)> wheel;
};

class Control {
 public:
  // `design`: Top, Left, Height and Width within the container's interior
  // (the screen below the menu bar for a control on the form itself).
  Control(std::string name, Control* container, Rect design);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  Control* container() const { return container_; }

  int top() const { return place_.top; }
  int left() const { return place_.left; }
  int height() const { return place_.height; }
  int width() const { return place_.width; }
  void SetTop(int top);
  void SetLeft(int left);
  void SetWidth(int width);
  void SetHeight(int height);

  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible and inside visible containers all the way up.
  bool Shown() const;

  int backColor() const { return backColor_; }
  int foreColor() const { return foreColor_; }
  void SetBackColor(int color);  // 0-15, else fault 5
  void SetForeColor(int color);

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string_view caption);

  int tabIndex() const { return tabIndex_; }
  void SetTabIndex(int index) { tabIndex_ = index; }
  bool tabStop() const { return tabStop_; }
  void SetTabStop(bool stop) { tabStop_ = stop; }

  // The control's own cells on screen, and the cells inside its border (its whole
  // area for a control without a border). Children are placed and clipped by Interior().
  Rect ScreenRect() const;
  virtual Rect Interior() const { return ScreenRect(); }
  // What a child may draw on: the interior, clipped by every container's interior.
  Rect ClipRect() const;
  // What this control itself may draw on: its container's ClipRect (the form's interior
  // for a control on the form).
  Rect ContainerClip() const;

  virtual void Draw(CellScreen& screen, const DrawContext& context) const = 0;

  // The control's own response to input, after the program's handlers have had it.
  // A key delivered to the control: whether the control took it.
  virtual bool HandleKey(const KeyInput& /*key*/) { return false; }
  // A button going down on the control: whether the control takes the focus for it.
  virtual bool HandlePress(const MouseInput& /*mouse*/) { return false; }
  // A notch of the wheel over the control that no handler took: whether the control did.
  virtual bool HandleWheel(const WheelInput& /*wheel*/) { return false; }
  // Whether a release over the control that the button went down on is a click.
  virtual bool ClicksOnRelease() const { return false; }

  Handlers on;

  // Where the changes to what this control draws are counted: its form's count.
  void CountChangesIn(ChangeCount& changes) { changes_ = &changes; }

 protected:
  // Every change to what Draw shows is noted here.
  void Changed() {
    if (changes_ != nullptr) changes_->Note();
  }
  // Sets a property that draws; a value it already has changes nothing.
  template <typename T, typename Value>
  void Changed(T& property, Value&& value) {
    if (property == value) return;
    property = std::forward<Value>(value);
    Changed();
  }

 private:
  std::string name_;
  Control* container_;
  Rect place_;
  bool visible_ = true;
  int backColor_ = 7;
  int foreColor_ = 0;
  std::string caption_;
  int tabIndex_ = 0;
  bool tabStop_ = false;
  ChangeCount* changes_ = nullptr;
};

// The colours of the 3-D look's edges.
inline constexpr std::uint8_t kLightEdge = 15;
inline constexpr std::uint8_t kDarkEdge = 8;

// A one-cell border with light top-left and dark bottom-right edges when `threeD`,
// in the control's fore colour otherwise; the interior filled with the back colour.
void DrawBorderedBox(CellScreen& screen, const Rect& area, const Rect& clip, int fore, int back,
                     bool threeD, const glyph::BoxLines& lines = glyph::kSingleLines);

}  // namespace lumeno::tk
