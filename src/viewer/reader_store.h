// The reader's state of the open book, read from and written to the state folder.
#pragma once

#include "viewer/reader_state.h"

namespace lumeno::viewer {

struct FeatureView;

// What the folder keeps for the book; empty when nothing, or only a damaged file or
// another book's, is there.
ReaderState LoadReaderState(const FeatureView& feature);
// Keeps `state` for the book; false, after a message box that says why, when it cannot.
bool SaveReaderState(const FeatureView& feature, const ReaderState& state);

}  // namespace lumeno::viewer
