#include "platform/memory_parts.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cstdint>
#include <limits>

namespace lumeno::platform::memory {
namespace {

constexpr auto kMax = static_cast<long double>(std::numeric_limits<std::int32_t>::max());

// The thread's stack limits: the lowest address it may grow to, from the system where it
// says (Windows 8 on), else the bottom of the stack's reservation.
std::uintptr_t StackBottom(const void* here) {
  using Limits = void(WINAPI*)(PULONG_PTR, PULONG_PTR);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel != nullptr) {
    if (const auto limits = reinterpret_cast<Limits>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "GetCurrentThreadStackLimits")))) {
      ULONG_PTR low = 0;
      ULONG_PTR high = 0;
      limits(&low, &high);
      return low;
    }
  }
  MEMORY_BASIC_INFORMATION region{};
  if (::VirtualQuery(here, &region, sizeof region) == 0) return 0;
  return reinterpret_cast<std::uintptr_t>(region.AllocationBase);
}

}  // namespace

// The free blocks of the heap that the C runtime allocates from.
long double HeapFree() {
  const HANDLE heap = ::GetProcessHeap();
  if (!::HeapLock(heap)) return 0;
  long double free = 0;
  PROCESS_HEAP_ENTRY entry{};
  while (::HeapWalk(heap, &entry)) {
    constexpr WORD kNotFree =
        PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE;
    if ((entry.wFlags & kNotFree) == 0) free += entry.cbData;
  }
  ::HeapUnlock(heap);
  return free;
}

long double AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<long double>(status.ullAvailPhys);
}

long double StackLeft() {
  const char here = 0;
  const auto current = reinterpret_cast<std::uintptr_t>(&here);
  const std::uintptr_t bottom = StackBottom(&here);
  if (bottom == 0 || current <= bottom) return 0;
  return static_cast<long double>(current - bottom);
}

// No limit on the data a process holds but that of a job it runs in: the room is that
// limit, else the largest figure, less the private memory committed so far.
long double DataSegmentLeft() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  long double used = 0;
  if (::GetProcessMemoryInfo(::GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
    used = static_cast<long double>(counters.PrivateUsage);
  }
  long double limit = kMax;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (::QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                  nullptr) &&
      (job.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0) {
    limit = static_cast<long double>(job.ProcessMemoryLimit);
  }
  return limit - used;
}

}  // namespace lumeno::platform::memory
