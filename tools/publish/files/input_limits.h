// What one input may hold: beyond these, an input is refused rather than read.
#pragma once

#include "publish/files/safe_files.h"

namespace lumeno::publish {

inline constexpr SizeLimit kChapterLimit{64 << 20, "a chapter holds at most 64 MB"};
inline constexpr SizeLimit kManifestLimit{1 << 20, "a manifest holds at most 1 MB"};
// Only the start of a book that stands in for its viewer is read: the viewer part.
inline constexpr SizeLimit kViewerLimit{64 << 20, "a viewer holds at most 64 MB"};

}  // namespace lumeno::publish
