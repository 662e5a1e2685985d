// A fault: the one error type of the program, carrying its code.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include "core/source_location.h"

namespace lumeno {

// Fault codes raised by our own operations; messages live in fault_message.cpp.
namespace fault_code {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kInvalidPropertyArrayIndex = 381;
}  // namespace fault_code

// Set when a device itself failed: low 8 bits the device's failure number,
// top bit set for a character device; name as the device calls itself.
struct DeviceFailure {
  std::int16_t code = 0;
  std::string name;
};

class Fault : public std::exception {
 public:
  explicit Fault(int code, std::optional<DeviceFailure> device = std::nullopt,
                 SourceLocation where = SourceLocation::current());

  int code() const { return code_; }
  const std::optional<DeviceFailure>& device() const { return device_; }
  // Where the fault was raised, for the fatal-fault message.
  const SourceLocation& where() const { return where_; }
  // The code position that raised it, as loaded (platform::ProgramOffset tells where it
  // lies in the program's file).
  std::uintptr_t address() const { return address_; }
  const char* what() const noexcept override;

 private:
  int code_;
  std::optional<DeviceFailure> device_;
  SourceLocation where_;
  std::uintptr_t address_ = 0;
};

}  // namespace lumeno
