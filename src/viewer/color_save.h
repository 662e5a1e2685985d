// Current Color Save: the colours on screen kept for the book, and taken at the next start.
#pragma once

namespace lumeno::viewer {

struct FeatureView;

void CurrentColorSave(const FeatureView& feature);
// At start-up: the colours kept for the book, if any.
void RestoreSavedColors(const FeatureView& feature);

}  // namespace lumeno::viewer
