#include "dialogs/memory_figures.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace lumeno::dialogs {
namespace {

std::int32_t Clamp(long double bytes) {
  constexpr auto kMax = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::clamp(bytes, 0.0L, kMax));
}

// A "Key:   123 kB" line of a /proc file, in bytes; 0 when absent. Plain reads: the
// report should not pull in stream machinery at the very end of the program.
long double ProcKilobytes(const char* path, const char* key) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<char, 8192> buffer{};
  const ssize_t got = ::read(fd, buffer.data(), buffer.size() - 1);
  ::close(fd);
  if (got <= 0) return 0;
  const char* const found = std::strstr(buffer.data(), key);
  if (found == nullptr) return 0;
  return std::strtold(found + std::strlen(key), nullptr) * 1024.0L;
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
