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
  bool operator==(const ColorScheme&) const = default;
};

void ApplyFrameColors(const BookView& view);
void ApplyTextBack(const BookView& view);
void ApplyTextFore(const BookView& view);
void ApplyTextColors(const BookView& view);
// Takes every colour and the flag of `scheme`, the frame colours first, the text colours
// after them: a menu's fixed scheme, or the one kept for the book.
void SetScheme(const BookView& view, const ColorScheme& scheme);
void SetOriginalScheme(const BookView& view);
void SetMonoScheme(const BookView& view);
// "-" (and Insert, which has its code) steps the text background, "=" the text foreground;
// other codes do nothing.
void StepTextColor(const BookView& view, int keyCode);

}  // namespace lumeno::viewer
