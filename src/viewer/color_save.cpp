/*
 * Loads the book's stored state, replaces only the colours and saves it whole, so a mark kept
 * there survives; at start-up SetScheme applies them.
 */
#include "viewer/color_save.h"

#include "viewer/feature_view.h"
#include "viewer/reader_store.h"
#include "viewer/status_line.h"

namespace lumeno::viewer {

void CurrentColorSave(const FeatureView& feature) {
  ReaderState state = LoadReaderState(feature);
  state.colors = feature.book.scheme;
  if (SaveReaderState(feature, state)) ShowStatusNote(feature.book, "Colors kept for this book");
}

void RestoreSavedColors(const FeatureView& feature, const ReaderState& kept) {
  if (kept.colors) SetScheme(feature.book, *kept.colors);
}

}  // namespace lumeno::viewer
