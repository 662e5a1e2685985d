// The page's screen: the form as 25 rows of text in the page, plain lines after it, and the
// keys, clicks and taps that the page's script queued. No byte terminal is involved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/cell_screen.h"
#include "core/input_event.h"

namespace lumeno::platform::web {

class DomScreen {
 public:
  // Puts the rows that changed since the last call into the page (all of them the first
  // time), and the cursor where the screen wants it.
  void Show(const CellScreen& screen);
  // The next key or click, waiting for one while the browser goes on.
  InputEvent NextEvent();

  // The form leaves the page; plain lines take its place.
  void LeaveForm();
  void ClearPlainLines();
  void AddPlainLines(const std::vector<std::string>& cp437);

 private:
  std::optional<CellScreen> shown_;
};

// Tells the page that the program ended with `exitCode`.
void ProgramEnded(int exitCode);

}  // namespace lumeno::platform::web
