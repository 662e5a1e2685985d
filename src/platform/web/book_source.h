// The one book the page was given: embedded in it as bytes, or a file the reader picked,
// read a slice at a time. The page's script holds it; this side only reads.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumeno::platform::web {

// The name the book goes by here: the name the viewer looks for.
bool IsBookName(std::string_view path);
// True when the page holds a book that the viewer may open.
bool HasBook();
// Its length in bytes.
std::int64_t BookLength();
// Reads from `offset` until `out` is full or the book ends; returns how many bytes came.
// A slice of a picked file not read yet is waited for, the browser going on meanwhile.
std::size_t ReadBook(std::int64_t offset, std::span<std::uint8_t> out);

}  // namespace lumeno::platform::web
