// The colour scheme of the form, the two fixed schemes and the colour keys.
#pragma once

namespace lumeno::viewer {

struct BookView;

struct ColorScheme {
  int frameBack = 0;
  int frameFore = 0;
  int textBack = 0;
  int textFore = 0;
  bool colorMode = false;  // chooses the interface colours and the 3-D look
};

void ApplyFrameColors(const BookView& view);
void ApplyTextBack(const BookView& view);
void ApplyTextFore(const BookView& view);
void ApplyTextColors(const BookView& view);
void SetOriginalScheme(const BookView& view);
void SetMonoScheme(const BookView& view);
// "-" (and Insert, which has its code) steps the text background, "=" the text foreground;
// other codes do nothing.
void StepTextColor(const BookView& view, int keyCode);

}  // namespace lumeno::viewer
