#include "dialogs/memory_figures.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

namespace lumeno::dialogs {
namespace {

std::int32_t Clamp(long double bytes) {
  constexpr auto kMax = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::clamp(bytes, 0.0L, kMax));
}

// A "Key:   123 kB" line of a /proc file, in bytes; 0 when absent.
long double ProcKilobytes(const char* path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) {
      return std::strtold(line.c_str() + key.size(), nullptr) * 1024.0L;
    }
  }
  return 0;
}

std::int32_t HeapFree() {
  const struct mallinfo2 info = mallinfo2();
  // Free chunks in the arena plus what the top of the heap can still grow into at once.
  return Clamp(static_cast<long double>(info.fordblks));
}

std::int32_t AvailableMemory() {
  return Clamp(ProcKilobytes("/proc/meminfo", "MemAvailable:"));
}

std::int32_t StackLeft() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* base = nullptr;
  std::size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) return 0;
  const char here = 0;
  const auto low = reinterpret_cast<std::uintptr_t>(base);
  const auto current = reinterpret_cast<std::uintptr_t>(&here);
  return current > low ? Clamp(static_cast<long double>(current - low)) : 0;
}

std::int32_t DataSegmentLeft() {
  rlimit limit{};
  const long double used = ProcKilobytes("/proc/self/status", "VmData:");
  if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return Clamp(static_cast<long double>(std::numeric_limits<std::int32_t>::max()) - used);
  }
  return Clamp(static_cast<long double>(limit.rlim_cur) - used);
}

}  // namespace

MemoryFigures MeasureMemory() {
  return MemoryFigures{
      .stringSpace = HeapFree(),
      .farMemory = AvailableMemory(),
      .stackSpace = StackLeft(),
      .formDataSpace = DataSegmentLeft(),
  };
}

}  // namespace lumeno::dialogs
