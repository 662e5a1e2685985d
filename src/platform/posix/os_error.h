// Operating-system errors mapped onto fault codes.
#pragma once

#include <string>

#include "core/fault.h"
#include "core/source_location.h"

namespace lumeno::platform {

enum class FileOp { Open, Read, Write, Close, Search };

// The fault for errno `err` during `op` on `path`; device failures (EIO and the like)
// carry a DeviceFailure naming the device that holds `path`.
Fault FaultFromErrno(int err, FileOp op, const std::string& path,
                     SourceLocation where = SourceLocation::current());

}  // namespace lumeno::platform
