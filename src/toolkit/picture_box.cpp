/*
 * Draws a bordered box clipped to its container and reports the area within the border as its
 * interior.
 */
#include "toolkit/picture_box.h"

namespace lumeno::tk {

Rect PictureBox::Interior() const {
  return ScreenRect().Inner();
}

void PictureBox::Draw(CellScreen& screen, const DrawContext& context) const {
  DrawBorderedBox(screen, ScreenRect(), ContainerClip(), foreColor(), backColor(),
                  context.colors.threeD);
}

}  // namespace lumeno::tk
