// What a read-only file is on every system: owning its handle, moved but never copied. Opening,
// reading and closing are the system's own, in its folder.
#include "platform/read_only_file.h"

#include <utility>

namespace lumeno::platform {

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), path_(std::move(other.path_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kClosed);
    path_ = std::move(other.path_);
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  Close();
}

}  // namespace lumeno::platform
