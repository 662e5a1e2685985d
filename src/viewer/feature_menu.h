// The menu's fuller items, for a book whose publisher turned them on.
#pragma once

namespace lumeno::viewer {

struct FeatureView;
struct ViewerMenu;

// Enables the items of the features the viewer was given and attaches what they do, and
// what the reader's state gives the book once it is open; a book without features keeps
// them disabled, F2 to F8 doing nothing.
void AttachFeatures(const FeatureView& feature, const ViewerMenu& menu);

}  // namespace lumeno::viewer
