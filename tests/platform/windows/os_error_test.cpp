/*
 * Checks how a Windows error code and the file operation that met it become a Fault. Each row goes
 * through FaultFromSystemError with one fixed path; the fault code must match, and a device part
 * must be there exactly when the row asks for it.
 */
#include "platform/windows/os_error.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace lumeno::platform {
namespace {

TEST(FaultFromSystemError, MapsOntoTheFaultTableAsOnOtherSystems) {
  const struct {
    unsigned long err;
    // The same error can give different faults: ERROR_FILE_NOT_FOUND is 53 on Open but 76 on
    // Search.
    FileOp op;
    int code;
    bool device;
  } table[] = {
      {ERROR_ACCESS_DENIED, FileOp::Open, 70, false},
      {ERROR_SHARING_VIOLATION, FileOp::Open, 70, false},
      {ERROR_WRITE_PROTECT, FileOp::Write, 70, true},
      {ERROR_FILE_NOT_FOUND, FileOp::Open, 53, false},
      {ERROR_FILE_NOT_FOUND, FileOp::Search, 76, false},
      {ERROR_PATH_NOT_FOUND, FileOp::Open, 76, false},
      {ERROR_TOO_MANY_OPEN_FILES, FileOp::Open, 67, false},
      {ERROR_DISK_FULL, FileOp::Write, 61, false},
      {ERROR_HANDLE_DISK_FULL, FileOp::Write, 61, false},
      {ERROR_NOT_READY, FileOp::Open, 71, true},
      {ERROR_NO_MEDIA_IN_DRIVE, FileOp::Read, 71, true},
      {ERROR_CRC, FileOp::Read, 72, true},
      {ERROR_GEN_FAILURE, FileOp::Read, 57, true},
      {ERROR_INVALID_DRIVE, FileOp::Open, 68, false},
      {ERROR_DEV_NOT_EXIST, FileOp::Open, 68, true},
      {ERROR_INVALID_NAME, FileOp::Open, 64, false},
      {ERROR_INVALID_PARAMETER, FileOp::Read, 57, false},
      {ERROR_NOT_ENOUGH_MEMORY, FileOp::Read, 7, false},
      {ERROR_BROKEN_PIPE, FileOp::Read, 57, false},
  };
  for (const auto& c : table) {
    const Fault fault = FaultFromSystemError(c.err, c.op, "D:\\books\\pagoruna.EXE");
    EXPECT_EQ(fault.code(), c.code) << "error " << c.err;
    // A mismatch ends the whole test here, since the checks below dereference device().
    ASSERT_EQ(fault.device().has_value(), c.device) << "error " << c.err;
    if (c.device) {
      // Only the low byte is compared: ERROR_NO_MEDIA_IN_DRIVE is 1112, or 0x458, so 0x58 must
      // come back.
      EXPECT_EQ(static_cast<unsigned long>(fault.device()->code & 0xFF), c.err & 0xFF);
      EXPECT_EQ(fault.device()->name, "D:");  // the drive that holds the file
    }
  }
}

}  // namespace
}  // namespace lumeno::platform
