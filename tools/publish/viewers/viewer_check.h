// Telling a viewer from any other file before a book is built on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "publish/viewers/arch.h"

namespace lumeno::publish {

struct ViewerImage {
  std::size_t length = 0;    // bytes of the executable itself
  bool carriesBook = false;  // more bytes follow it: the file is a book already
  Arch arch = Arch::kX86_64;
  // Where the four bytes of the features note lie; none in a viewer built before it.
  std::optional<std::size_t> featuresOffset;
};

// A viewer carries the viewer's note and is a 64-bit little-endian ELF executable for
// x86-64 or AArch64 (the notes in a note segment), or a 64-bit PE console program for
// x86-64 (the notes in a section of their own), or a reader page (CheckWebViewer). Anything
// else raises Failure naming `name` and the reason.
ViewerImage CheckViewer(std::string_view bytes, const std::string& name);

// What the start of a file says it is for, as --inspect shows it: "x86_64", "aarch64",
// "Windows x86-64", "ELF machine 40", "Windows machine 0xaa64", "a DOS program", "web page"
// or "unrecognised".
// The PE headers lie a little way into the file: give it its first few kilobytes at least.
std::string ExecutableText(std::string_view head);

}  // namespace lumeno::publish
