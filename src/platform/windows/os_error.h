// Windows' error codes mapped onto fault codes.
#pragma once

#include <string>

#include "core/fault.h"
#include "core/source_location.h"

namespace lumeno::platform {

enum class FileOp { Open, Read, Write, Close, Search };

// The fault for system error `err` (GetLastError) during `op` on `path`; device failures
// (a drive not ready, a write-protected or unreadable disk, a device gone) carry a
// DeviceFailure naming the drive that holds `path`.
Fault FaultFromSystemError(unsigned long err, FileOp op, const std::string& path,
                           SourceLocation where = SourceLocation::current());

}  // namespace lumeno::platform
