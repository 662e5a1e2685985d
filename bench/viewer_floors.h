// The repaint floors of the viewer's frames, from the screens it draws headless.
#pragma once

#include <cstddef>
#include <vector>

namespace lumeno::bench {

// Starts the viewer on the book in the current directory, turns `turns` pages with Down
// and returns, per turn, the floor bytes between the screen before and after it.
std::vector<std::size_t> PageTurnFloors(int turns);

// The floor bytes of the viewer's first frame on the book in the current directory.
std::size_t FirstFrameFloorOfBook();

}  // namespace lumeno::bench
