/*
 * Checks how a failed system call becomes a numbered fault. The code depends on errno, the file
 * operation and, for a missing file, whether its directory exists; some errors also attach the
 * device behind the path.
 */
#include "platform/posix/os_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace lumeno::platform {
namespace {

struct ErrnoCase {
  int err;
  FileOp op;
  int code;
  // Whether the fault has to carry a device, as it does for EIO and does not for ENOSPC.
  bool device;
};

TEST(FaultFromErrno, MapsOntoTheFaultTable) {
  // The operation can change the result: ENOENT is 53 on open but 76 on search, EINVAL 64 on open
  // but 57 on read. Numbers that fit no other case, such as EPROTO and 0, come out as 57.
  const ErrnoCase table[] = {
      {EACCES, FileOp::Open, 70, false},   {EPERM, FileOp::Write, 70, false},
      {EROFS, FileOp::Write, 70, true},    {ETXTBSY, FileOp::Open, 70, false},
      {ENOENT, FileOp::Open, 53, false},   {ENOENT, FileOp::Search, 76, false},
      {ENOTDIR, FileOp::Open, 76, false},  {EMFILE, FileOp::Open, 67, false},
      {ENFILE, FileOp::Search, 67, false}, {EIO, FileOp::Read, 57, true},
      {ENOSPC, FileOp::Write, 61, false},  {EDQUOT, FileOp::Close, 61, false},
      {ENXIO, FileOp::Open, 68, true},     {ENODEV, FileOp::Open, 68, true},
      {ENOMEDIUM, FileOp::Open, 71, true}, {EMEDIUMTYPE, FileOp::Read, 72, true},
      {EISDIR, FileOp::Open, 75, false},   {ENAMETOOLONG, FileOp::Open, 64, false},
      {EINVAL, FileOp::Open, 64, false},   {EINVAL, FileOp::Read, 57, false},
      {ENOMEM, FileOp::Read, 7, false},    {EBADF, FileOp::Read, 57, false},
      {EPROTO, FileOp::Read, 57, false},   {0, FileOp::Read, 57, false},
  };
  for (const auto& c : table) {
    const Fault fault = FaultFromErrno(c.err, c.op, "book.EXE");
    EXPECT_EQ(fault.code(), c.code) << "errno " << c.err;
    ASSERT_EQ(fault.device().has_value(), c.device) << "errno " << c.err;
    if (c.device) {
      // Only the low byte is compared with errno; the top bit can tell the kind of device, as the
      // tests below show.
      EXPECT_EQ(fault.device()->code & 0xFF, c.err);
    }
  }
}

TEST(FaultFromErrno, MissingDirectoryPartIsPathNotFound) {
  const auto dir = std::filesystem::temp_directory_path();
  EXPECT_EQ(FaultFromErrno(ENOENT, FileOp::Open, (dir / "no-such-dir" / "x").string()).code(), 76);
  EXPECT_EQ(FaultFromErrno(ENOENT, FileOp::Open, (dir / "no-such-file").string()).code(), 53);
}

TEST(FaultFromErrno, DiskDeviceIsNamedWithAColon) {
  const std::string path = std::filesystem::temp_directory_path().string();
  const Fault fault = FaultFromErrno(EIO, FileOp::Read, path + "/x");
  ASSERT_TRUE(fault.device().has_value());
  EXPECT_EQ(fault.device()->code, EIO);  // a disk: top bit clear
  const std::string& name = fault.device()->name;
  // Empty where the kernel does not tell (a file system without a block device).
  if (!name.empty()) {
    EXPECT_EQ(name.back(), ':');
    EXPECT_GT(name.size(), 1u);
  }
}

TEST(FaultFromErrno, CharacterDeviceSetsTopBitAndPadsItsName) {
  struct stat st {};
  if (::stat("/dev/null", &st) != 0 || ::access("/sys/dev/char", F_OK) != 0) {
    GTEST_SKIP() << "no /dev/null or /sys here";
  }
  const Fault fault = FaultFromErrno(EIO, FileOp::Write, "/dev/null");
  ASSERT_TRUE(fault.device().has_value());
  EXPECT_LT(fault.device()->code, 0);
  EXPECT_EQ(fault.device()->code & 0xFF, EIO);
  // The name is padded with blanks to eight characters and has no colon, unlike a disk's.
  EXPECT_EQ(fault.device()->name, "null    ");
}

}  // namespace
}  // namespace lumeno::platform
