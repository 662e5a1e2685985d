/*
 * Turns a fault code into its text by searching one constant table. The views point to string
 * literals, so they outlive any caller and Fault::what() can pass on their data() as a C string.
 */
#include "core/fault_message.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/fault.h"

namespace lumeno {
namespace {

using namespace fault_code;

// The one table of fault messages. Entries are NUL-terminated literals, so what() can use them.
constexpr std::array<std::pair<int, std::string_view>, 17> kMessages{{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kOutOfStringSpace, "Out of string space"},
    {kFileNotFound, "File not found"},
    {kDeviceIoError, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kBadRecordNumber, "Bad record number"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
    {kInvalidPropertyArrayIndex, "Invalid property array index"},
}};

}  // namespace

std::string_view FaultMessage(int code) {
  // 0 has no row, so without this test it would get the fallback text.
  if (code == 0) return "";
  // The codes have gaps (7 is followed by 14), so they can't serve as indexes.
  const auto hit = std::find_if(kMessages.begin(), kMessages.end(),
                                [code](const auto& entry) { return entry.first == code; });
  // The fallback must be NUL-terminated like the rows, since what() drops the length.
  return hit == kMessages.end() ? std::string_view{"Unprintable error"} : hit->second;
}

}  // namespace lumeno
