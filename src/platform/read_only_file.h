// A file opened for reading at any offset: the book.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumeno::platform {

class ReadOnlyFile {
 public:
  // Opens `path` without waiting: anything but an ordinary file (a FIFO put in the book's
  // place, a directory, a device) is refused with fault 75, other failures raise the fault
  // the system's error maps to.
  explicit ReadOnlyFile(const std::string& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // The file's length now; a failure raises its fault.
  std::int64_t Length() const;
  // Reads from `offset` until `out` is full or the file ends, and returns how many bytes
  // came; a failure raises its fault. One call to the system for a stretch inside the file.
  std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const;
  void Close();
  bool IsOpen() const { return handle_ != kClosed; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // the system's own handle of the open file
  std::string path_;
};

}  // namespace lumeno::platform
