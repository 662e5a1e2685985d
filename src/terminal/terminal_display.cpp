#include "terminal/terminal_display.h"

#include "terminal/terminal_codes.h"
#include "terminal/terminal_startup.h"

namespace lumeno::tk {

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

TerminalDisplay::TerminalDisplay(platform::TerminalDevice& device, const TerminalProfile& profile,
                                 Charset charset)
    : device_(device),
      cellConsole_(device.Kind() == platform::DeviceKind::kCellConsole),
      leave_(RestoreSequence(profile)),
      writer_(CodesFor(profile, DepthOf(profile), charset), DepthOf(profile)) {
  device_.UseRawModes();
  // The cells go out with the first Show; only the notice cannot wait.
  const std::string enter = EnterSequence(profile, charset != Charset::Utf8);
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

void TerminalDisplay::Leave() {
  if (!active_) return;
  active_ = false;
  device_.Write(writer_.HandOver() + leave_);
  device_.UseSavedModes();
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
  const std::string message = Notice();
  if (!cellConsole_) {
    device_.Write(writer_.Notice(rows_, cols_, message));
    return;
  }
  // A console that takes cells: the message in the top row of a blank screen.
  CellScreen notice;
  notice.Text(0, 0, message, 7, 0);
  device_.ShowCells(notice, 0, 0);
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
  if (cellConsole_) {
    // Where the cells did not arrive, the console paints them all with the next frame.
    device_.ShowCells(cells_ ? *cells_ : CellScreen{}, Top(), Left());
    return;
  }
  const std::string_view bytes = writer_.Frame(cells_ ? *cells_ : CellScreen{});
  // Whatever did not arrive is painted again with the next frame.
  if (!device_.Write(bytes)) writer_.Forget(rows_, cols_);
}

}  // namespace lumeno::tk
