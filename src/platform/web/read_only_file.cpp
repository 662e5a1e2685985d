// The book is the only file a page can open: the one the page holds.
#include "platform/read_only_file.h"

#include <utility>

#include "core/fault.h"
#include "platform/web/book_source.h"

namespace lumeno::platform {
namespace {

constexpr std::intptr_t kBookHandle = 1;

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
  if (!web::IsBookName(path) || !web::HasBook()) throw Fault(fault_code::kFileNotFound);
  handle_ = kBookHandle;
}

std::int64_t ReadOnlyFile::Length() const {
  return web::BookLength();
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> out) const {
  return web::ReadBook(offset, out);
}

void ReadOnlyFile::Close() {
  handle_ = kClosed;
}

}  // namespace lumeno::platform
