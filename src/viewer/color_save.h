// Current Color Save: the colours on screen kept for the book, and taken at the next start.
#pragma once

namespace lumeno::viewer {

struct FeatureView;
struct ReaderState;

void CurrentColorSave(const FeatureView& feature);
// At start-up: the colours kept for the book in `kept`, if any.
void RestoreSavedColors(const FeatureView& feature, const ReaderState& kept);

}  // namespace lumeno::viewer
