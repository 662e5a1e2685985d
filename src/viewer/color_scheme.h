// The colour scheme of the form, the two fixed schemes and the colour keys.
#pragma once

namespace lumeno::viewer {

class Viewer;

struct ColorScheme {
  int frameBack = 0;
  int frameFore = 0;
  int textBack = 0;
  int textFore = 0;
  bool colorMode = false;  // chooses the interface colours and the 3-D look
  bool operator==(const ColorScheme&) const = default;
};

void ApplyFrameColors(Viewer& viewer);
void ApplyTextBack(Viewer& viewer);
void ApplyTextFore(Viewer& viewer);
void ApplyTextColors(Viewer& viewer);
// Takes every colour and the flag of `scheme`, the frame colours first, the text colours
// after them: a menu's fixed scheme, or the one kept for the book.
void SetScheme(Viewer& viewer, const ColorScheme& scheme);
void SetOriginalScheme(Viewer& viewer);
void SetMonoScheme(Viewer& viewer);
// "-" (and Insert, which has its code) steps the text background, "=" the text foreground;
// other codes do nothing.
void StepTextColor(Viewer& viewer, int keyCode);

}  // namespace lumeno::viewer
