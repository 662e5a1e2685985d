#include "page_turn_floor.h"

#include "headless/headless_backend.h"
#include "repaint_floor.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"

namespace lumeno::bench {
namespace {

// Keeps the screen as it stands each time the toolkit waits for input: what a terminal
// shows once the previous key has been handled.
class RecordingBackend : public tk::HeadlessBackend {
 public:
  std::optional<tk::InputEvent> NextEvent() override {
    screens.push_back(screen());
    return HeadlessBackend::NextEvent();
  }
  std::vector<tk::CellScreen> screens;
};

}  // namespace

std::vector<std::size_t> PageTurnFloors(int turns) {
  RecordingBackend backend;
  for (int i = 0; i < turns; ++i) backend.PushKey(tk::Key::Down);
  tk::Toolkit toolkit(backend);
  viewer::Viewer viewer(toolkit, {"."}, ".");
  toolkit.Show(viewer.form);

  std::vector<std::size_t> floors;
  for (std::size_t i = 1; i < backend.screens.size(); ++i) {
    floors.push_back(
        RepaintFloor(backend.screens[i - 1], backend.screens[i], ColourForm::Palette256));
  }
  return floors;
}

}  // namespace lumeno::bench
