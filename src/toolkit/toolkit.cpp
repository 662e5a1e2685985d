/*
 * Routes input to the form's controls and composes the picture that goes to the backend. Dispatch
 * sends each event down a key, wheel or mouse path; a press is remembered in pressed_ so that its
 * release finds the same control. Render keeps the form's cells apart from the final screen, so an
 * overlay can change without the controls being drawn again. Once HideForms has run, Render
 * presents nothing and output goes on as plain lines.
 */
#include "toolkit/toolkit.h"

#include <string>
#include <utility>

#include "core/case_fold.h"
#include "core/fault_message.h"
#include "core/program_end.h"
#include "toolkit/menu_view.h"

namespace lumeno::tk {

void Toolkit::DrawForm() {
  if (form_ == nullptr || !formShown_) {
    // Forgetting drawn_ along with the cells makes the next visible form paint in full.
    formScreen_ = CellScreen{};
    drawn_.reset();
    return;
  }
  const DrawContext context{colors_, form_->focus(), backend_.ShowsDoubleLines()};
  const FormDrawing now{form_->changes(), form_->backColor, form_->foreColor, context.doubleLines};
  // The controls are redrawn only when one of these four values differs, so a change to a
  // control's look has to move the form's change count or the old cells stay.
  if (drawn_ != now) {
    formScreen_ = CellScreen{};
    form_->DrawControls(formScreen_, context);
    drawn_ = now;
  }
  // The menu's titles change without a count; the bar is one row, drawn every time.
  DrawMenuBar(formScreen_, form_->menu(), colors_, std::nullopt);
}

void Toolkit::Render(const Overlay& overlay, bool formAsDrawn) {
  if (!formAsDrawn) DrawForm();
  // The overlay paints on a copy; formScreen_ keeps the form without it for the next call.
  screen_ = formScreen_;
  if (overlay) {
    // The form's text cursor must not show through; the overlay may set its own.
    screen_.cursor.reset();
    overlay(screen_);
  }
  if (!leftFullScreen_) backend_.Present(screen_);
}

bool Toolkit::Dispatch(const InputEvent& event) {
  if (form_ == nullptr) return false;
  if (const auto* key = std::get_if<KeyInput>(&event)) return DispatchKey(*key);
  if (const auto* wheel = std::get_if<WheelInput>(&event)) return DispatchWheel(*wheel);
  return DispatchMouse(std::get<MouseInput>(event));
}

bool Toolkit::DispatchWheel(const WheelInput& wheel) {
  // The control under the pointer, or the nearest one round it that takes the wheel.
  for (Control* at = form_->ControlAt(wheel.row, wheel.col); at != nullptr; at = at->container()) {
    // A wheel handler replaces the control's own wheel handling and ends the walk outward.
    if (at->on.wheel) {
      at->on.wheel(wheel.turn);
      return true;
    }
    if (at->HandleWheel(wheel)) return true;
  }
  return false;
}

bool Toolkit::DispatchKey(const KeyInput& key) {
  // A character the book cannot hold means something to a text field alone.
  if (key.unmapped != 0) return form_->focus() != nullptr && form_->focus()->HandleKey(key);
  if (RunShortcut(key)) return true;
  if (key.key == Key::Char && key.mods.alt && !key.mods.ctrl) {
    const auto& titles = form_->menu().titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
      // The first title that matches wins; an Alt key that matches none goes on to the focused
      // control.
      if (titles[i].AccessKey() == CaseFolded(static_cast<char>(key.ch))) {
        RunMenu(static_cast<int>(i));
        return true;
      }
    }
  }

  const bool tab = key.key == Key::Tab || key.key == Key::BackTab;
  if (tab && !key.mods.ctrl && !key.mods.alt) {
    if (Control* next = form_->NextTabStop(key.key == Key::BackTab)) form_->SetFocus(*next);
    return true;
  }

  Control* const target = form_->focus();
  if (target == nullptr) return false;
  const int keyCode = KeyCodeOf(key);
  // BackTab counts as Shift even if the modifiers do not say so.
  const int shift = ShiftOf(key.mods) | (key.key == Key::BackTab ? 1 : 0);
  bool taken = false;
  // One key runs keyDown, keyPress, the control's own handling and keyUp in a row. If keyDown
  // moves the focus from one control to another, the first still gets keyPress and HandleKey, and
  // the second gets keyUp.
  if (target->on.keyDown) {
    target->on.keyDown(keyCode, shift);
    taken = true;
  }
  if (const int ascii = KeyAsciiOf(key); ascii != 0 && target->on.keyPress) {
    target->on.keyPress(ascii);
    taken = true;
  }
  // The control that got the key handles it, even when a handler moved the focus away.
  taken = target->HandleKey(key) || taken;
  Control* const now = form_->focus();
  if (now != nullptr && now->on.keyUp) {
    now->on.keyUp(keyCode, shift);
    taken = true;
  }
  return taken;
}

bool Toolkit::DispatchMouse(const MouseInput& mouse) {
  const int button = static_cast<int>(mouse.button);
  const int shift = ShiftOf(mouse.mods);
  // Handlers get cells relative to the control's top left: column 14, row 6 on a control at column
  // 10, row 5 gives 4 and 1.
  const auto at = [&](const Control& control) {
    const Rect place = control.ScreenRect();
    return std::pair{static_cast<float>(mouse.col - place.left),
                     static_cast<float>(mouse.row - place.top)};
  };

  if (mouse.action == MouseAction::Release) {
    // Cleared before any handler runs, so one press is answered by one release at most.
    Control* const target = std::exchange(pressed_, nullptr);
    if (target == nullptr) return false;
    bool taken = false;
    const auto [x, y] = at(*target);
    if (target->on.mouseUp) {
      target->on.mouseUp(button, shift, x, y);
      taken = true;
    }
    // Dragging off the control before letting go still gives mouseUp, but no click.
    if (target->ClicksOnRelease() && form_->ControlAt(mouse.row, mouse.col) == target &&
        target->on.click) {
      target->on.click();
      taken = true;
    }
    return taken;
  }

  // A press on the menu bar or on no control leaves nothing for its release to reach.
  pressed_ = nullptr;
  if (mouse.row == 0) {
    const std::optional<int> title = TitleAt(form_->menu(), mouse.col);
    if (!title || mouse.button != MouseButton::Left) return false;
    RunMenu(*title);
    return true;
  }
  Control* const target = form_->ControlAt(mouse.row, mouse.col);
  if (target == nullptr) return false;
  const bool focused = target->HandlePress(mouse);
  if (focused) form_->SetFocus(*target);
  // Remembered even when the control did not take the focus, so its mouseUp still comes.
  pressed_ = target;
  const auto [x, y] = at(*target);
  if (!target->on.mouseDown) return focused;
  target->on.mouseDown(button, shift, x, y);
  return true;
}

void Toolkit::HideForms() {
  formShown_ = false;
  leftFullScreen_ = true;
  backend_.LeaveFullScreen();
}

void Toolkit::ClearScreen() {
  backend_.ClearScreen();
}

void Toolkit::WriteLine(std::string_view cp437) {
  backend_.WriteLine(cp437);
}

void Toolkit::WriteLines(const std::vector<std::string>& cp437) {
  backend_.WriteLines(cp437);
}

void Toolkit::FatalFault(const Fault& fault) {
  HideForms();
  WriteLine("");
  WriteLine(faultLine ? faultLine(fault) : std::string(FaultMessage(fault.code())));
  // Runs before the wait, so it does not depend on a key ever being pressed.
  if (closeAllFiles) closeAllFiles();
  WriteLine("Press any key to return to system");
  backend_.WaitForAnyKey();
  // Ends by exception, so this never returns to the caller and the stack unwinds.
  throw ProgramEnd{255};
}

}  // namespace lumeno::tk
