#pragma once

namespace lumeno::viewer {

class Viewer;

// The Load handler of Form2: runs before the form is first drawn.
void Form2Load(Viewer& viewer);

}  // namespace lumeno::viewer
