// What the toolkit needs from a screen: show cells, read input, plain lines at the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_screen.h"
#include "core/input_event.h"

namespace lumeno::tk {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the cells; only what changed since the last call need go out.
  virtual void Present(const CellScreen& screen) = 0;
  // The next event, waiting for it; nullopt when no more input will come.
  virtual std::optional<InputEvent> NextEvent() = 0;

  // Takes the form off the screen and returns to plain text output (leaves full screen).
  virtual void LeaveFullScreen() = 0;
  // Clears the plain screen and puts the cursor top left.
  virtual void ClearScreen() = 0;
  // Writes one CP437 line of plain text and a new line.
  virtual void WriteLine(std::string_view cp437) = 0;
  // Writes CP437 lines of plain text, each with its new line, all at once.
  virtual void WriteLines(const std::vector<std::string>& cp437) = 0;
  // Fatal-fault handling: waits a moment, discards type-ahead and waits for one key,
  // unless input or output is redirected.
  virtual void WaitForAnyKey() = 0;
  // Whether double box lines look apart from single ones. A terminal that does not take
  // UTF-8 draws both with its one set of line-drawing characters.
  virtual bool ShowsDoubleLines() const { return true; }
};

}  // namespace lumeno::tk
