#include "viewer/status_line.h"

#include "viewer/viewer.h"

namespace lumeno::viewer {

void ShowStatusNote(Viewer& viewer, std::string note) {
  viewer.controls.statusLine.SetCaption(std::move(note));
}

}  // namespace lumeno::viewer
