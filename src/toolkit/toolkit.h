// The running toolkit: shows a form, delivers events in order, runs modal boxes and the
// menu, and owns the fatal-fault handling.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fault.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/interface_colors.h"

namespace lumeno::tk {

class Toolkit {
 public:
  explicit Toolkit(Backend& backend) : backend_(backend) {}

  // Runs the form's load handler, then draws the form with the focus on its first tab stop
  // and delivers events until input ends. Input that ends while a box or the menu is open
  // closes it unanswered and ends the form too. A fault that escapes a handler goes to
  // FatalFault. ProgramEnd passes through to the caller.
  void Show(Form& form);
  // Delivers one event to the form shown (also for tests that drive the form directly).
  // Returns whether anything took it: the menu, a shortcut, the focus, or the control
  // under the mouse.
  bool Dispatch(const InputEvent& event);

  // Modal, centred. buttons 0: "OK" (Enter or Esc); 1: "OK" and "Cancel" (Enter OK, Esc
  // Cancel). Returns 1 for OK, 2 for Cancel, nullopt when the input ended first.
  // Character 13 starts a line; 18 lines at most.
  std::optional<int> MessageBox(std::string_view text, int buttons = 0,
                                std::string_view title = {});

  // Modal, centred: asks for one line of CP437 text of at most `maxLength` characters,
  // starting from `text`. The text on Enter or OK; nullopt on Esc or Cancel, or when the
  // input ended first.
  std::optional<std::string> InputBox(std::string_view prompt, std::string text, int maxLength,
                                      std::string_view title = {});
  // Modal, centred: a list of CP437 entries to choose one from. The index chosen; nullopt
  // for none, or when the input ended first.
  std::optional<int> ChoiceBox(std::vector<std::string> items, std::string_view title = {});

  void SetInterfaceColor(InterfaceColor entry, int value) {
    tk::SetInterfaceColor(colors_, entry, value);
    drawn_.reset();  // the controls draw in these colours too
  }
  const InterfaceColors& interfaceColors() const { return colors_; }

  void HideForms();
  void ClearScreen();
  void WriteLine(std::string_view cp437);
  void WriteLines(const std::vector<std::string>& cp437);

  // The message and where the fault arose, files closed, "Press any key to return to
  // system" and one key, then ProgramEnd{255}.
  [[noreturn]] void FatalFault(const Fault& fault);
  // Run by the fatal-fault handling to close every open file.
  std::function<void()> closeAllFiles;
  // The fatal fault's line: its message and where it arose; the message alone when unset.
  std::function<std::string(const Fault&)> faultLine;

  // Whether a box or the menu runs over the form, taking the events.
  bool boxOpen() const { return boxesOpen_ > 0; }
  // The current screen: the form (if shown) and whatever box or menu is open.
  const CellScreen& screen() const { return screen_; }
  // Brings the form's drawing up to date and presents it (the modal runner does this
  // before every wait for input).
  void Refresh() { Render(); }

 private:
  using Overlay = std::function<void(CellScreen&)>;
  // Takes one event of a modal run; true when the run is over.
  using EventTaker = std::function<bool(const InputEvent&)>;

  // Draws the form (once it is shown) and then `overlay`, the open box or menu, on top.
  // `formAsDrawn`: the form is kept as it was last drawn, which it is while a box or the menu
  // takes the events.
  void Render(const Overlay& overlay = {}, bool formAsDrawn = false);
  // Brings formScreen_ up to the form as it is now; its controls are drawn again only when
  // something they show has changed since they were last drawn.
  void DrawForm();
  // The one modal loop, for the form, the menu and the boxes: draws, waits for an event,
  // gives it to `take`, until `take` says the run is over (true) or the input ends (false).
  // Once the input has ended, every run still open ends at once.
  bool RunModal(const Overlay& overlay, const EventTaker& take);
  // A box's run: drawn by `draw` over the form until `take` answers; nullopt when the input
  // ended first. A release still to come belongs to the box, not to the control pressed
  // before it opened.
  template <typename Answer, typename Take>
  std::optional<Answer> RunBox(const Overlay& draw, Take take);

  bool DispatchKey(const KeyInput& key);
  bool DispatchMouse(const MouseInput& mouse);
  bool DispatchWheel(const WheelInput& wheel);
  // A function key bound to a menu item: runs it if enabled, swallows it otherwise.
  bool RunShortcut(const KeyInput& key);
  // The drop-down of title `index` as a modal run; the item chosen runs after it closes.
  void RunMenu(int index);

  Backend& backend_;
  InterfaceColors colors_;
  Form* form_ = nullptr;
  bool formShown_ = false;
  bool leftFullScreen_ = false;
  // The control a mouse button went down on; it gets the release.
  Control* pressed_ = nullptr;
  // Modal runs open, Show's own included; the input's end holds until the last one ends.
  int runsOpen_ = 0;
  int boxesOpen_ = 0;  // of those, the boxes' and the menu's, which draw over the form
  bool inputEnded_ = false;
  // What the drawing in formScreen_ below the menu bar was made from besides the controls
  // and the interface colours: while it holds, and no control has changed, the drawing serves.
  struct FormDrawing {
    std::uint64_t changes = 0;  // the form's count of its controls' changes
    int backColor = 0;
    int foreColor = 0;
    bool doubleLines = true;
    bool operator==(const FormDrawing&) const = default;
  };
  // What formScreen_'s form was drawn from; none: it must be drawn afresh.
  std::optional<FormDrawing> drawn_;
  CellScreen formScreen_;  // the form as last drawn
  CellScreen screen_;
};

}  // namespace lumeno::tk
