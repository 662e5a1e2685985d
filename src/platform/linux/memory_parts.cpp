#include "platform/memory_parts.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lumeno::platform::memory {
namespace {

// A "Key:   123 kB" line of a /proc file, in bytes; 0 when absent. Plain reads: the
// report should not pull in stream machinery at the very end of the program.
long double ProcKilobytes(const char* path, const char* key) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<char, 8192> buffer;  // only what the read fills is looked at
  const ssize_t got = ::read(fd, buffer.data(), buffer.size() - 1);
  ::close(fd);
  if (got <= 0) return 0;
  buffer[static_cast<std::size_t>(got)] = '\0';
  const char* found = std::strstr(buffer.data(), key);
  if (found == nullptr) return 0;
  found += std::strlen(key);
  while (*found == ' ' || *found == '\t') ++found;
  long double kilobytes = 0;
  for (; *found >= '0' && *found <= '9'; ++found) kilobytes = kilobytes * 10 + (*found - '0');
  return kilobytes * 1024.0L;
}

}  // namespace

long double HeapFree() {
  const struct mallinfo2 info = mallinfo2();
  // Free chunks in the arena plus what the top of the heap can still grow into at once.
  return static_cast<long double>(info.fordblks);
}

long double AvailableMemory() {
  return ProcKilobytes("/proc/meminfo", "MemAvailable:");
}

// The stack's limit less what is in use: the kernel puts the program's file name at the
// top of the stack, so its address marks where the stack began. Needs no /proc.
long double StackLeft() {
  const auto top = static_cast<std::uintptr_t>(getauxval(AT_EXECFN));
  rlimit limit{};
  if (top == 0 || getrlimit(RLIMIT_STACK, &limit) != 0) return 0;
  const char here = 0;
  const auto current = reinterpret_cast<std::uintptr_t>(&here);
  if (current >= top) return 0;
  const auto used = static_cast<long double>(top - current);
  const long double size = limit.rlim_cur == RLIM_INFINITY
                               ? static_cast<long double>(std::numeric_limits<std::int32_t>::max())
                               : static_cast<long double>(limit.rlim_cur);
  return size - used;
}

long double DataSegmentLeft() {
  rlimit limit{};
  const long double used = ProcKilobytes("/proc/self/status", "VmData:");
  if (getrlimit(RLIMIT_DATA, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return static_cast<long double>(std::numeric_limits<std::int32_t>::max()) - used;
  }
  return static_cast<long double>(limit.rlim_cur) - used;
}

}  // namespace lumeno::platform::memory
