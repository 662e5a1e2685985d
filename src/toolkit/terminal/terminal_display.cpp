#include "toolkit/terminal/terminal_display.h"

#include <cerrno>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

#include "toolkit/terminal/terminal_codes.h"
#include "toolkit/terminal/terminal_modes.h"
#include "toolkit/terminal/terminal_startup.h"

namespace lumeno::tk {
namespace {

// One frame in as few writes as the terminal takes: a signal or a full buffer only delays it.
bool WriteFully(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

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

TerminalDisplay::TerminalDisplay(const TerminalProfile& profile, const TerminalModes& saved,
                                 Charset charset)
    : leave_(RestoreSequence(profile)),
      saved_(saved),
      writer_(CodesFor(profile, DepthOf(profile), charset), DepthOf(profile)) {
  ApplyModes(RunningModes(saved_));
  // The cells go out with the first Show; only the notice cannot wait.
  WriteFully(EnterSequence(profile, charset != Charset::Utf8) + writer_.HandOver());
  TakeSize();
  if (tooSmall_) WriteFully(writer_.Notice(rows_, cols_, Notice()));
}

TerminalDisplay::~TerminalDisplay() {
  Leave();
}

void TerminalDisplay::Leave() {
  if (!active_) return;
  active_ = false;
  WriteFully(writer_.HandOver() + leave_);
  ApplyModes(saved_);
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
    WriteFully(writer_.Notice(rows_, cols_, Notice()));
  } else {
    Draw();
  }
}

void TerminalDisplay::TakeSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    cols_ = size.ws_col;
  }
  tooSmall_ = rows_ < kScreenRows || cols_ < kScreenCols;
  // What the terminal shows after a resize is not known: paint it all once.
  writer_.Forget(rows_, cols_);
}

void TerminalDisplay::Draw() {
  const std::string bytes = writer_.Frame(cells_ ? *cells_ : CellScreen{});
  // Whatever did not arrive is painted again with the next frame.
  if (!WriteFully(bytes)) writer_.Forget(rows_, cols_);
}

}  // namespace lumeno::tk
