// The full screen: curses sets the terminal up, shows the message for a terminal that is
// too small and leaves again; the 80x25 cells go out through our own screen writer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/cell_screen.h"
#include "toolkit/terminal/screen_writer.h"
#include "toolkit/terminal/terminal_colors.h"

struct screen;  // curses' SCREEN

namespace lumeno::tk {

class CursesDisplay {
 public:
  // Starts curses on standard input and output: raw keys, no echo, the mouse on. Returns
  // nullptr with the reason in `error` when the terminal type cannot be started.
  static std::unique_ptr<CursesDisplay> Start(std::string& error);

  CursesDisplay(screen* terminal, ColorDepth depth, TerminalCodes codes);
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;
  ~CursesDisplay();

  // Draws the cells at the top left (sending only what changed), or keeps them for later
  // while the terminal is too small.
  void Show(const CellScreen& cells);
  // The terminal's size changed: take the new size and draw everything afresh.
  void Resize();
  bool TooSmall() const { return tooSmall_; }
  // Mouse off, modes and the normal screen back. Idempotent.
  void Leave();

 private:
  void TakeSize();
  void Draw();
  void DrawTooSmall();

  screen* terminal_;
  ColorDepth depth_;
  bool active_ = true;
  bool tooSmall_ = false;
  std::optional<CellScreen> cells_;
  ScreenWriter writer_;
};

// The message shown on a terminal smaller than 80x25.
std::string TooSmallMessage(int cols, int rows);

}  // namespace lumeno::tk
