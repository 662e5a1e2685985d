// Telling a viewer from any other file before a book is built on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "publish/elf_file.h"

namespace lumeno::publish {

struct ViewerImage {
  std::size_t length = 0;    // bytes of the executable itself
  bool carriesBook = false;  // more bytes follow it: the file is a book already
  Processor processor = Processor::kX86_64;
  // Where the four bytes of the features note lie; none in a viewer built before it.
  std::optional<std::size_t> featuresOffset;
};

// A viewer is a 64-bit little-endian ELF executable for x86-64 or AArch64 that carries the
// viewer's note. Anything else raises Failure naming `name` and the reason.
ViewerImage CheckViewer(std::string_view bytes, const std::string& name);

}  // namespace lumeno::publish
