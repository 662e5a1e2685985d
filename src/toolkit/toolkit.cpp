#include "toolkit/toolkit.h"

#include <charconv>
#include <string>
#include <utility>

#include "core/fault_message.h"
#include "core/program_end.h"
#include "toolkit/list_box.h"
#include "toolkit/menu_view.h"

namespace lumeno::tk {
namespace {

char Folded(std::uint8_t ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : static_cast<char>(ch);
}

// "list_box" for ".../list_box.cpp".
std::string ModuleName(std::string_view file) {
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file.substr(0, file.rfind('.')));
}

std::string HexAddress(std::uintptr_t address) {
  char digits[2 * sizeof address];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, address, 16);
  return "0x" + std::string(digits, end);
}

}  // namespace

void Toolkit::Show(Form& form) {
  form_ = &form;
  formShown_ = false;
  pressed_ = nullptr;
  try {
    if (form.load) form.load();
    if (form.focus() == nullptr) {
      if (Control* first = form.NextTabStop(false)) form.SetFocus(*first);
    }
    formShown_ = true;
    while (true) {
      Render();
      const std::optional<InputEvent> event = backend_.NextEvent();
      if (!event) return;
      Dispatch(*event);
    }
  } catch (const InputExhausted&) {
    return;
  } catch (const Fault& fault) {
    FatalFault(fault);
  }
}

void Toolkit::Render(const Overlay& overlay) {
  screen_ = CellScreen{};
  if (form_ != nullptr && formShown_) form_->Draw(screen_, DrawContext{colors_, form_->focus()});
  if (overlay) {
    screen_.cursor.reset();
    overlay(screen_);
  }
  if (!leftFullScreen_) backend_.Present(screen_);
}

InputEvent Toolkit::NextOrThrow() {
  std::optional<InputEvent> event = backend_.NextEvent();
  if (!event) throw InputExhausted{};
  return *event;
}

void Toolkit::Dispatch(const InputEvent& event) {
  if (form_ == nullptr) return;
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    DispatchKey(*key);
  } else {
    DispatchMouse(std::get<MouseInput>(event));
  }
}

void Toolkit::DispatchKey(const KeyInput& key) {
  if (RunShortcut(key)) return;
  if (key.key == Key::Char && key.mods.alt && !key.mods.ctrl) {
    const auto& titles = form_->menu().titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (titles[i].AccessKey() == Folded(key.ch)) {
        RunMenu(static_cast<int>(i));
        return;
      }
    }
  }

  const bool tab = key.key == Key::Tab || key.key == Key::BackTab;
  if (tab && !key.mods.ctrl && !key.mods.alt) {
    if (Control* next = form_->NextTabStop(key.key == Key::BackTab)) form_->SetFocus(*next);
    return;
  }

  Control* const target = form_->focus();
  if (target == nullptr) return;
  const int keyCode = KeyCodeOf(key);
  const int shift = ShiftOf(key.mods) | (key.key == Key::BackTab ? 1 : 0);
  if (target->on.keyDown) target->on.keyDown(keyCode, shift);
  if (const int ascii = KeyAsciiOf(key); ascii != 0 && target->on.keyPress) {
    target->on.keyPress(ascii);
  }
  // The list that got the key handles it, even when a handler moved the focus away.
  if (target->kind() == ControlKind::ListBox) static_cast<ListBox*>(target)->HandleKey(key);
  Control* const now = form_->focus();
  if (now != nullptr && now->on.keyUp) now->on.keyUp(keyCode, shift);
}

void Toolkit::DispatchMouse(const MouseInput& mouse) {
  const int button = static_cast<int>(mouse.button);
  const int shift = ShiftOf(mouse.mods);
  const auto at = [&](const Control& control) {
    const Rect place = control.ScreenRect();
    return std::pair{static_cast<float>(mouse.col - place.left),
                     static_cast<float>(mouse.row - place.top)};
  };

  if (mouse.action == MouseAction::Release) {
    Control* const target = std::exchange(pressed_, nullptr);
    if (target == nullptr) return;
    const auto [x, y] = at(*target);
    if (target->on.mouseUp) target->on.mouseUp(button, shift, x, y);
    if (target->kind() == ControlKind::Label && form_->ControlAt(mouse.row, mouse.col) == target &&
        target->on.click) {
      target->on.click();
    }
    return;
  }

  pressed_ = nullptr;
  if (mouse.row == 0) {
    const std::optional<int> title = TitleAt(form_->menu(), mouse.col);
    if (title && mouse.button == MouseButton::Left) RunMenu(*title);
    return;
  }
  Control* const target = form_->ControlAt(mouse.row, mouse.col);
  if (target == nullptr) return;
  if (target->kind() == ControlKind::ListBox && mouse.button == MouseButton::Left) {
    static_cast<ListBox*>(target)->SelectAtScreenRow(mouse.row);
    form_->SetFocus(*target);
  }
  pressed_ = target;
  const auto [x, y] = at(*target);
  if (target->on.mouseDown) target->on.mouseDown(button, shift, x, y);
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

void Toolkit::FatalFault(const Fault& fault) {
  HideForms();
  WriteLine("");
  WriteLine(std::string(FaultMessage(fault.code())) + " in line " +
            std::to_string(fault.where().line()) + " of module " +
            ModuleName(fault.where().file_name()) + " at address " + HexAddress(fault.address()));
  if (closeAllFiles) closeAllFiles();
  WriteLine("Press any key to return to system");
  backend_.WaitForAnyKey();
  throw ProgramEnd{255};
}

}  // namespace lumeno::tk
