#include "viewer_floors.h"

#include "headless/headless_backend.h"
#include "repaint_floor.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"

namespace lumeno::bench {
namespace {

// Keeps the screen as it stands each time the toolkit waits for input: what a terminal
// shows once the previous key has been handled.
class RecordingBackend : public headless::HeadlessBackend {
 public:
  std::optional<InputEvent> NextEvent() override {
    screens.push_back(screen());
    return HeadlessBackend::NextEvent();
  }
  std::vector<CellScreen> screens;
};

// The screens the viewer shows before each of `turns` Downs, and after the last.
std::vector<CellScreen> ScreensOfTurns(int turns) {
  RecordingBackend backend;
  for (int i = 0; i < turns; ++i) backend.PushKey(Key::Down);
  tk::Toolkit toolkit(backend);
  viewer::Viewer viewer(toolkit, {"."}, ".");
  toolkit.Show(viewer.form);
  return std::move(backend.screens);
}

}  // namespace

std::vector<std::size_t> PageTurnFloors(int turns) {
  return RepaintFloors(ScreensOfTurns(turns), ColourForm::Palette256);
}

std::size_t FirstFrameFloorOfBook() {
  return FirstFrameFloor(ScreensOfTurns(0).at(0), ColourForm::Palette256);
}

}  // namespace lumeno::bench
