// The repaint floor of each page turn, from the screens the viewer draws headless.
#pragma once

#include <cstddef>
#include <vector>

namespace lumeno::bench {

// Starts the viewer on the book in the current directory, turns `turns` pages with Down
// and returns, per turn, the floor bytes between the screen before and after it.
std::vector<std::size_t> PageTurnFloors(int turns);

}  // namespace lumeno::bench
