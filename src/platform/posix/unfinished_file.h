// The file a replacement is being written to, before it takes the final name: an ending
// signal removes it, so that no half-written file stays behind. Async-signal-safe where it
// runs from a signal.
#pragma once

#include <string>

namespace lumeno::platform {

// From now on an ending signal removes `path` (a path longer than the room kept for it is
// left to the next write's clean-up).
void HoldUnfinishedFile(const std::string& path);
// The file has its final name now, or is gone: an ending leaves it alone.
void ReleaseUnfinishedFile();
// Removes the held file, if any. Safe in a signal handler.
void RemoveUnfinishedFileNow();

}  // namespace lumeno::platform
