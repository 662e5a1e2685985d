#include "platform/posix/os_error.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

namespace lumeno::platform {
namespace {

using namespace fault_code;

// The errors that mean the device itself failed: a device fault, a write-protected disk,
// no medium, unreadable media, or a device that does not answer. These carry a
// DeviceFailure; everything else is a plain fault.
bool IsDeviceFailure(int err) {
  switch (err) {
    case EIO:
    case EROFS:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
      return true;
    default:
      return false;
  }
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool PathPartMissing(const std::string& path) {
  if (path.find('/') == std::string::npos) return false;
  struct stat st {};
  return ::stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// The kernel's name of device `dev`, from the link /sys/dev/<kind>/MAJ:MIN.
std::string KernelDeviceName(const char* kind, dev_t dev) {
  const std::string link = std::string("/sys/dev/") + kind + "/" + std::to_string(major(dev)) +
                           ":" + std::to_string(minor(dev));
  char target[4096];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return "";
  const std::string resolved(target, static_cast<std::size_t>(length));
  return resolved.substr(resolved.find_last_of('/') + 1);
}

DeviceFailure DescribeDevice(int err, const std::string& path) {
  DeviceFailure failure;
  failure.code = static_cast<std::int16_t>(err & 0xFF);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && ::stat(DirectoryOf(path).c_str(), &st) != 0) {
    return failure;
  }
  if (S_ISCHR(st.st_mode)) {
    // A character device: top bit set, and its name padded to eight characters.
    failure.code = static_cast<std::int16_t>(static_cast<std::uint16_t>(failure.code) | 0x8000u);
    failure.name = KernelDeviceName("char", st.st_rdev);
    if (!failure.name.empty()) failure.name.resize(8, ' ');
    return failure;
  }
  const std::string disk = KernelDeviceName("block", S_ISBLK(st.st_mode) ? st.st_rdev : st.st_dev);
  if (!disk.empty()) failure.name = disk + ":";
  return failure;
}

int CodeFor(int err, FileOp op, const std::string& path) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return kPermissionDenied;
    case ENOENT:
      if (op == FileOp::Search || PathPartMissing(path)) return kPathNotFound;
      return op == FileOp::Open ? kFileNotFound : kDeviceIoError;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case ENOMEDIUM:
      return kDiskNotReady;
    case EMEDIUMTYPE:
      return kDiskMediaError;
    case EISDIR:
      return kPathFileAccessError;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadFileName;
    case EINVAL:
      return op == FileOp::Open || op == FileOp::Search ? kBadFileName : kDeviceIoError;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kDeviceIoError;
  }
}

}  // namespace

Fault FaultFromErrno(int err, FileOp op, const std::string& path, SourceLocation where) {
  int code = kDeviceIoError;
  std::optional<DeviceFailure> device;
  try {
    code = CodeFor(err, op, path);
    if (IsDeviceFailure(err)) device = DescribeDevice(err, path);
  } catch (...) {
    // Out of memory while looking: the fault still goes out, without the device's name.
    if (IsDeviceFailure(err)) device = DeviceFailure{static_cast<std::int16_t>(err & 0xFF), {}};
  }
  return Fault(code, std::move(device), where);
}

}  // namespace lumeno::platform
