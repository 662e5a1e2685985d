// A backend for tests: scripted events in, the screen as text and colours out.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/backend.h"

namespace lumeno::headless {

class HeadlessBackend : public tk::Backend {
 public:
  void Present(const CellScreen& screen) override;
  std::optional<InputEvent> NextEvent() override;
  void LeaveFullScreen() override { leftFullScreen_ = true; }
  void ClearScreen() override;
  void WriteLine(std::string_view cp437) override {
    lines_.emplace_back(cp437);
    ++lineWrites_;
  }
  void WriteLines(const std::vector<std::string>& cp437) override {
    lines_.insert(lines_.end(), cp437.begin(), cp437.end());
    ++lineWrites_;
  }
  void WaitForAnyKey() override { ++keyWaits_; }
  bool ShowsDoubleLines() const override { return doubleLines; }

  // False: the screen stands for a terminal whose double box lines look single.
  bool doubleLines = true;

  // Script.
  void Push(InputEvent event) { events_.push_back(event); }
  void PushKey(Key key, Modifiers mods = {});
  void PushChar(char ch, Modifiers mods = {});
  // A press and a release of `button` on a screen cell.
  void PushClick(int row, int col, MouseButton button = MouseButton::Left);
  void PushMouse(MouseAction action, MouseButton button, int row, int col);
  // One notch of the wheel over a screen cell.
  void PushWheel(WheelTurn turn, int row, int col);
  // Words separated by blanks: key names (KeyName's, and Space), "M-x" for Alt+x, "C-x"
  // for Ctrl+x, and any other single character as itself.
  void PushKeys(std::string_view words);
  std::size_t Pending() const { return events_.size(); }

  // What was shown last.
  const CellScreen& screen() const { return screen_; }
  // The 25 rows as UTF-8 text, trailing blanks kept.
  std::vector<std::string> Rows() const;
  std::string Row(int row) const;
  // Per row, one hex digit (0-f) per cell: the fore or the back colour.
  std::vector<std::string> ForeColors() const;
  std::vector<std::string> BackColors() const;
  int presents() const { return presents_; }
  // From now on every screen presented is kept, in order.
  void KeepEveryScreen() { keepScreens_ = true; }
  const std::vector<CellScreen>& presented() const { return presented_; }

  // Plain output after the form was taken off the screen (CP437 lines).
  bool leftFullScreen() const { return leftFullScreen_; }
  bool cleared() const { return cleared_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // How many writes brought them.
  int lineWrites() const { return lineWrites_; }
  int keyWaits() const { return keyWaits_; }

 private:
  std::deque<InputEvent> events_;
  CellScreen screen_;
  int presents_ = 0;
  bool keepScreens_ = false;
  std::vector<CellScreen> presented_;
  bool leftFullScreen_ = false;
  bool cleared_ = false;
  std::vector<std::string> lines_;
  int lineWrites_ = 0;
  int keyWaits_ = 0;
};

}  // namespace lumeno::headless
