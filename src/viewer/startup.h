#pragma once

namespace lumeno::viewer {

class Viewer;

// The form's Load handler: runs before the form is first drawn.
void FormLoad(Viewer& viewer);

}  // namespace lumeno::viewer
