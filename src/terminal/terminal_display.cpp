#include "terminal/terminal_display.h"

#include <algorithm>
#include <thread>
#include <variant>

#include "terminal/terminal_codes.h"
#include "terminal/terminal_startup.h"
#include "toolkit/backend.h"

namespace lumeno::terminal {

ColorDepth DepthOf(const TerminalProfile& p) {
  const bool settable = !p.setaf.empty() || !p.setf.empty();
  // Direct colour sets any colour on any other.
  if (settable && p.directColour && p.colors >= 8) return ColorDepth::Sixteen;
  return DepthFor(settable, p.colors, p.pairs);
}

std::string TooSmallMessage(int cols, int rows) {
  return "Lumeno needs a terminal of at least 80x25; this one is " + std::to_string(cols) + "x" +
         std::to_string(rows);
}

bool LeavesTooSmallNotice(const KeyInput& key) {
  const bool plain = key.mods == Modifiers{};
  if (key.key == Key::Esc) return plain;
  if (key.key != Key::Char) return false;
  return (plain && key.ch == 'q') || (key.mods == Modifiers{.ctrl = true} && key.ch == 'c');
}

void IntoFormCells(InputEvent& event, int top, int left) {
  const auto into = [top, left](auto& pointer) {
    pointer.row = std::clamp(pointer.row - top, 0, kScreenRows - 1);
    pointer.col = std::clamp(pointer.col - left, 0, kScreenCols - 1);
  };
  if (auto* mouse = std::get_if<MouseInput>(&event)) into(*mouse);
  if (auto* wheel = std::get_if<WheelInput>(&event)) into(*wheel);
}

// Once a run, as is the leaving: built for size.
[[gnu::cold]] TerminalDisplay::TerminalDisplay(platform::TerminalDevice& device,
                                               const TerminalProfile& profile, Charset charset)
    : device_(device),
      leave_(RestoreSequence(profile)),
      lineDrawing_(charset != Charset::Utf8),
      writer_(CodesFor(profile, DepthOf(profile), charset), DepthOf(profile)) {
  device_.UseRawModes();
  // The cells go out with the first Show; only the notice cannot wait.
  const std::string enter = EnterSequence(profile, lineDrawing_);
  device_.Write(enter + writer_.HandOver());
  // Only now that the enter sequence went out may an ending send what undoes it: xterm's
  // restore of its Meta setting without the save before it would turn that setting off.
  device_.ArmRestore(leave_, enter);
  TakeSize();
  if (tooSmall_) ShowNotice();
}

TerminalDisplay::~TerminalDisplay() {
  Leave();
}

[[gnu::cold]] void TerminalDisplay::Leave() {
  if (!active_) return;
  active_ = false;
  device_.Write(writer_.HandOver() + leave_);
  device_.UseSavedModes();
}

// Once at most in a run: built for size.
[[gnu::cold]] void TerminalDisplay::Retake(const TerminalProfile& profile, Charset charset,
                                           bool redraw) {
  if (!active_) return;
  // What undoes the new modes is armed before anything of the old ones is undone.
  leave_ = RestoreSequence(profile);
  device_.ArmRestore(leave_, EnterSequence(profile, lineDrawing_));
  if (!redraw) return;
  ScreenWriter writer(CodesFor(profile, DepthOf(profile), charset), DepthOf(profile));
  writer.Forget(rows_, cols_);
  writer_ = std::move(writer);
  if (!tooSmall_ && cells_) Draw();
}

std::string TerminalDisplay::Notice() const {
  return TooSmallMessage(cols_, rows_);
}

void TerminalDisplay::Show(const CellScreen& cells) {
  cells_ = cells;
  if (active_ && !tooSmall_) Draw();
}

void TerminalDisplay::Resize() {
  if (!active_) return;
  TakeSize();
  if (tooSmall_) {
    ShowNotice();
  } else {
    Draw();
  }
}

void TerminalDisplay::ShowNotice() {
  if (!questions_.empty()) device_.Write(Questions());
  device_.Write(writer_.Notice(rows_, cols_, Notice()));
}

void TerminalDisplay::TakeSize() {
  if (const auto size = device_.Size(); size && size->rows > 0 && size->cols > 0) {
    rows_ = size->rows;
    cols_ = size->cols;
  }
  tooSmall_ = rows_ < kScreenRows || cols_ < kScreenCols;
  // What the terminal shows after a resize is not known: paint it all once.
  writer_.Forget(rows_, cols_);
}

void TerminalDisplay::Draw() {
  if (!questions_.empty()) device_.Write(Questions());
  const std::string_view bytes = writer_.Frame(cells_ ? *cells_ : CellScreen{});
  // Whatever did not arrive is painted again with the next frame.
  if (!device_.Write(bytes)) writer_.Forget(rows_, cols_);
}

void WaitForAnyKeyOn(platform::TerminalDevice& device, bool fullScreen, tk::Backend& backend) {
  if (!fullScreen) {
    device.WaitForOneKey(kTypeAheadPause);
    return;
  }
  std::this_thread::sleep_for(kTypeAheadPause);
  device.DiscardTypeAhead();
  while (const auto event = backend.NextEvent()) {
    if (std::holds_alternative<KeyInput>(*event)) return;
  }
}

}  // namespace lumeno::terminal
