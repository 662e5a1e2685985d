#include "platform/windows/os_error.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/windows/wide_text.h"

namespace lumeno::platform {
namespace {

using namespace fault_code;

// System error codes that MinGW's headers do not name.
constexpr unsigned long kDeviceHardwareError = 483;
constexpr unsigned long kDiskQuotaExceeded = 1295;

// The errors that mean the device itself failed. These carry a DeviceFailure; everything
// else is a plain fault.
bool IsDeviceFailure(unsigned long err) {
  switch (err) {
    case ERROR_WRITE_PROTECT:
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_IO_DEVICE:
    case kDeviceHardwareError:
    case ERROR_DEVICE_NOT_CONNECTED:
      return true;
    default:
      return false;
  }
}

int CodeFor(unsigned long err, FileOp op) {
  switch (err) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kPermissionDenied;
    case ERROR_FILE_NOT_FOUND:
      if (op == FileOp::Search) return kPathNotFound;
      return op == FileOp::Open ? kFileNotFound : kDeviceIoError;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:
      return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case kDiskQuotaExceeded:
      return kDiskFull;
    case ERROR_INVALID_DRIVE:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return kDeviceUnavailable;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return kDiskNotReady;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
      return kDiskMediaError;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return kBadFileName;
    case ERROR_INVALID_PARAMETER:
      return op == FileOp::Open || op == FileOp::Search ? kBadFileName : kDeviceIoError;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

// The drive that holds `path` as the report names it ("D:"); empty where it is not on a
// drive with a letter.
std::string DriveOf(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  wchar_t full[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
  if (length < 2 || length >= MAX_PATH || full[1] != L':') return "";
  const wchar_t letter = full[0];
  if (!((letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z'))) return "";
  return {static_cast<char>(letter & ~0x20), ':'};
}

}  // namespace

Fault FaultFromSystemError(unsigned long err, FileOp op, const std::string& path,
                           SourceLocation where) {
  int code = kDeviceIoError;
  std::optional<DeviceFailure> device;
  const auto number = static_cast<std::int16_t>(err & 0xFF);
  try {
    code = CodeFor(err, op);
    if (IsDeviceFailure(err)) device = DeviceFailure{number, DriveOf(path)};
  } catch (...) {
    // Out of memory while looking: the fault still goes out, without the drive's name.
    if (IsDeviceFailure(err)) device = DeviceFailure{number, {}};
  }
  return Fault(code, std::move(device), where);
}

}  // namespace lumeno::platform
