#include "platform/posix/unfinished_file.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace lumeno::platform {
namespace {

// Read by signal handlers: fixed storage, written only while nothing is held.
char gPath[4096];
volatile std::sig_atomic_t gHeld = 0;

}  // namespace

void HoldUnfinishedFile(const std::string& path) {
  gHeld = 0;
  if (path.size() >= sizeof gPath) return;
  std::memcpy(gPath, path.c_str(), path.size() + 1);
  gHeld = 1;
}

void ReleaseUnfinishedFile() {
  gHeld = 0;
}

void RemoveUnfinishedFileNow() {
  if (gHeld == 0) return;
  gHeld = 0;
  ::unlink(gPath);
}

}  // namespace lumeno::platform
