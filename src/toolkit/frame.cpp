/*
 * Draws a bordered, filled box and gives the area inside its border as the place for child
 * controls.
 */
#include "toolkit/frame.h"

namespace lumeno::tk {

Rect Frame::Interior() const {
  return ScreenRect().Inner();
}

void Frame::Draw(CellScreen& screen, const DrawContext& context) const {
  DrawBorderedBox(screen, ScreenRect(), ContainerClip(), foreColor(), backColor(),
                  context.colors.threeD);
}

}  // namespace lumeno::tk
