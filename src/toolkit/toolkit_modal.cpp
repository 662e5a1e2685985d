// The toolkit's modal runs: the one loop that the form, the open menu and the message
// box all go through. Each run draws before it waits and pulls its events from the same
// backend.
#include <optional>
#include <utility>

#include "toolkit/choice_box.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "toolkit/open_menu.h"
#include "toolkit/toolkit.h"

namespace lumeno::tk {
namespace {

// A modal run open for as long as it lives, also when an exception passes; the run of a
// box (or the menu), which draws over the form, counts among the boxes open as well.
// Input that ended counts until the outermost run is left, so that every run around it
// ends too.
class OpenRun {
 public:
  OpenRun(int& runsOpen, bool& inputEnded, int& boxesOpen, bool box)
      : runsOpen_(runsOpen), inputEnded_(inputEnded), boxesOpen_(boxesOpen), box_(box ? 1 : 0) {
    ++runsOpen_;
    boxesOpen_ += box_;
  }
  OpenRun(const OpenRun&) = delete;
  OpenRun& operator=(const OpenRun&) = delete;
  ~OpenRun() {
    boxesOpen_ -= box_;
    if (--runsOpen_ == 0) inputEnded_ = false;
  }

 private:
  int& runsOpen_;
  bool& inputEnded_;
  int& boxesOpen_;
  const int box_;
};

}  // namespace

bool Toolkit::RunModal(const Overlay& overlay, const EventTaker& take) {
  // The form's own run draws nothing over it.
  const OpenRun run(runsOpen_, inputEnded_, boxesOpen_, static_cast<bool>(overlay));
  // A box or the menu takes every event of its run and leaves the form as it is: the form
  // is drawn when the run starts, after whatever opened it, and then kept.
  bool formAsDrawn = false;
  while (!inputEnded_) {
    Render(overlay, formAsDrawn);
    formAsDrawn = static_cast<bool>(overlay);
    const std::optional<InputEvent> event = backend_.NextEvent();
    if (!event) {
      inputEnded_ = true;
      break;
    }
    if (take(*event)) return true;
  }
  return false;
}

void Toolkit::Show(Form& form) {
  form_ = &form;
  formShown_ = false;
  drawn_.reset();
  pressed_ = nullptr;
  // The form's run is open from its load on, so that input ending in a box the load opens
  // ends the form too.
  const OpenRun run(runsOpen_, inputEnded_, boxesOpen_, false);
  try {
    if (form.load) form.load();
    if (inputEnded_) return;
    if (form.focus() == nullptr) {
      if (Control* first = form.NextTabStop(false)) form.SetFocus(*first);
    }
    formShown_ = true;
    if (form.shown) form.shown();
    RunModal({}, [this](const InputEvent& event) {
      Dispatch(event);
      return false;
    });
  } catch (const Fault& fault) {
    FatalFault(fault);
  }
}

bool Toolkit::RunShortcut(const KeyInput& key) {
  MenuItem* const item = form_->menu().ShortcutItem(key);
  if (item == nullptr) return false;
  if (!item->enabled) return true;
  if (item->shortcutClick) {
    item->shortcutClick();
  } else if (item->click) {
    item->click();
  }
  return true;
}

void Toolkit::RunMenu(int index) {
  OpenMenu menu(form_->menu(), index);
  RunModal([&](CellScreen& screen) { menu.Draw(screen, colors_); },
           [&](const InputEvent& event) { return menu.Take(event); });
  // The press that closed or chose has been used up here.
  pressed_ = nullptr;
  MenuItem* const chosen = menu.chosen();
  if (chosen == nullptr) return;
  Render();
  if (chosen->click) chosen->click();
}

template <typename Answer, typename Take>
std::optional<Answer> Toolkit::RunBox(const Overlay& draw, Take take) {
  pressed_ = nullptr;
  std::optional<Answer> answer;
  RunModal(draw, [&](const InputEvent& event) {
    answer = take(event);
    return answer.has_value();
  });
  return answer;
}

std::optional<int> Toolkit::MessageBox(std::string_view text, int buttons, std::string_view title) {
  const MessageBoxLayout layout = LayOutMessageBox(text, buttons, title);
  MessageBoxInput input(layout);
  return RunBox<int>([&](CellScreen& screen) { DrawMessageBox(screen, layout, colors_); },
                     [&](const InputEvent& event) { return input.Take(event); });
}

std::optional<std::string> Toolkit::InputBox(std::string_view prompt, std::string text,
                                             int maxLength, std::string_view title) {
  tk::InputBox box(prompt, title, std::move(text), maxLength);
  const std::optional<bool> answer =
      RunBox<bool>([&](CellScreen& screen) { box.Draw(screen, colors_); },
                   [&](const InputEvent& event) { return box.Take(event); });
  if (!answer || !*answer) return std::nullopt;
  return box.text();
}

std::optional<int> Toolkit::ChoiceBox(std::vector<std::string> items, std::string_view title) {
  tk::ChoiceBox box(std::move(items), title);
  const std::optional<int> answer =
      RunBox<int>([&](CellScreen& screen) { box.Draw(screen, colors_); },
                  [&](const InputEvent& event) { return box.Take(event); });
  if (!answer || *answer < 0) return std::nullopt;
  return answer;
}

}  // namespace lumeno::tk
