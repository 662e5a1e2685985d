// The full screen on a real terminal: its modes set and put back, the 80x25 cells drawn
// through the screen writer, and the notice for a terminal that is too small.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "core/cell_screen.h"
#include "core/input_event.h"
#include "platform/terminal_device.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_profile.h"

namespace lumeno::tk {
class Backend;
}  // namespace lumeno::tk

namespace lumeno::terminal {

class TerminalDisplay {
 public:
  // Takes the terminal: raw keys, the alternate screen, keypad transmit, the mouse, the
  // cursor hidden; from then on every way out puts it back. The device, its modes saved,
  // must outlive this.
  TerminalDisplay(platform::TerminalDevice& device, const TerminalProfile& profile,
                  Charset charset = Charset::Utf8);
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;
  ~TerminalDisplay();

  // Draws the cells at the top left (sending only what changed), or keeps them for later
  // while the terminal is too small.
  void Show(const CellScreen& cells);
  // The terminal's size changed: take the new size and draw everything afresh.
  void Resize();
  bool TooSmall() const { return tooSmall_; }
  // The notice's text for the size the terminal has now.
  std::string Notice() const;
  // The terminal cell of the form's top left: a larger terminal shows it in its middle.
  int Top() const { return writer_.Top(); }
  int Left() const { return writer_.Left(); }
  // Mouse off, modes and the normal screen back. Idempotent.
  void Leave();
  // `questions` go out with the first screen drawn, just before it and its clear: whatever
  // they show on the terminal (the UTF-8 probe's character) is drawn over.
  void AskWithFirstScreen(std::string questions) { questions_ = std::move(questions); }
  bool QuestionsPending() const { return !questions_.empty(); }
  // The terminal's answers changed its profile or its charset: from now on an ending puts
  // the terminal back as `profile` says, and where `redraw` (the looks or the glyphs
  // changed) the screen is drawn afresh as it says.
  void Retake(const TerminalProfile& profile, Charset charset, bool redraw);

 private:
  void TakeSize();
  void Draw();
  void ShowNotice();
  // What goes out before the next bytes drawn: the questions, once.
  std::string Questions() { return std::exchange(questions_, {}); }

  platform::TerminalDevice& device_;
  std::string leave_;
  std::string questions_;
  bool lineDrawing_;  // the line-drawing set was made available on entering
  bool active_ = true;
  bool tooSmall_ = false;
  int rows_ = kScreenRows;
  int cols_ = kScreenCols;
  std::optional<CellScreen> cells_;
  ScreenWriter writer_;
};

// The colours a profile draws with.
ColorDepth DepthOf(const TerminalProfile& profile);

// The message shown on a terminal smaller than 80x25.
std::string TooSmallMessage(int cols, int rows);
// The keys that end the program at the notice: Ctrl+C, Esc and q.
bool LeavesTooSmallNotice(const KeyInput& key);
// A click or a wheel's turn on a screen that shows the form's top left at (`top`, `left`),
// in the form's cells: like the pointer of a PC screen, it stops at the edges of the 80x25.
// A key is left as it is.
void IntoFormCells(InputEvent& event, int top, int left);

// Keys already on their way when a message came up do not count as its answer.
inline constexpr std::chrono::milliseconds kTypeAheadPause{300};

// After a fault: off the full screen the device's own wait for one key; on it, whose modes
// already read keys one by one without echo, the pause, type-ahead dropped, then the next
// key that `backend` reads.
void WaitForAnyKeyOn(platform::TerminalDevice& device, bool fullScreen, tk::Backend& backend);

}  // namespace lumeno::terminal
