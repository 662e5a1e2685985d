// The file a replacement is being written to, before it takes the final name: an ending
// (Ctrl+C, the window closed, logging off) marks it for deletion, so that no half-written
// file stays behind when the program's handles close.
#pragma once

#include <windows.h>

namespace lumeno::platform {

// From now on an ending deletes the file open as `file` (opened with DELETE access).
void HoldUnfinishedFile(HANDLE file);
// The file is about to take its final name, or is gone: an ending leaves it alone.
void ReleaseUnfinishedFile();
// Marks the held file for deletion, if any. Safe on the console control handler's thread.
void RemoveUnfinishedFileNow();

}  // namespace lumeno::platform
