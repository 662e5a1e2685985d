// The full screen on a real terminal: its modes set and put back, the 80x25 cells drawn
// through the screen writer, and the notice for a terminal that is too small.
#pragma once

#include <optional>
#include <string>

#include "toolkit/cell_screen.h"
#include "toolkit/input_event.h"
#include "toolkit/terminal/screen_writer.h"
#include "toolkit/terminal/terminal_charset.h"
#include "toolkit/terminal/terminal_colors.h"
#include "toolkit/terminal/terminal_profile.h"
#include "toolkit/terminal/terminal_restore.h"

namespace lumeno::tk {

class TerminalDisplay {
 public:
  // Takes the terminal: raw keys, the alternate screen, keypad transmit, the mouse, the
  // cursor hidden. `saved` are the modes to put back on leaving.
  TerminalDisplay(const TerminalProfile& profile, const TerminalModes& saved,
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

 private:
  void TakeSize();
  void Draw();

  std::string leave_;
  TerminalModes saved_;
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

}  // namespace lumeno::tk
