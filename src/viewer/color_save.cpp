#include "viewer/color_save.h"

#include "viewer/reader_store.h"
#include "viewer/status_line.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {

void CurrentColorSave(Viewer& viewer) {
  ReaderState state = LoadReaderState(viewer);
  state.colors = viewer.scheme;
  if (SaveReaderState(viewer, state)) ShowStatusNote(viewer, "Colors kept for this book");
}

void RestoreSavedColors(Viewer& viewer) {
  const ReaderState state = LoadReaderState(viewer);
  if (state.colors) SetScheme(viewer, *state.colors);
}

}  // namespace lumeno::viewer
