#include "platform/windows/unfinished_file.h"

namespace lumeno::platform {
namespace {

// Read by the console control handler on a thread of its own.
HANDLE volatile gFile = INVALID_HANDLE_VALUE;

}  // namespace

void HoldUnfinishedFile(HANDLE file) {
  ::InterlockedExchangePointer(const_cast<PVOID volatile*>(&gFile), file);
}

void ReleaseUnfinishedFile() {
  ::InterlockedExchangePointer(const_cast<PVOID volatile*>(&gFile), INVALID_HANDLE_VALUE);
}

void RemoveUnfinishedFileNow() {
  const HANDLE file =
      ::InterlockedExchangePointer(const_cast<PVOID volatile*>(&gFile), INVALID_HANDLE_VALUE);
  if (file == INVALID_HANDLE_VALUE) return;
  // Deleted when its last handle closes, as the ending closes them all.
  FILE_DISPOSITION_INFO disposition{TRUE};
  ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace lumeno::platform
