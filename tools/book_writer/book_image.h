// The bytes of a book, in file order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "book_writer/book.h"
#include "book_writer/book_layout.h"

namespace lumeno::book_writer {

using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// Hands the whole file to `sink` piece by piece: viewer, free space, directory, reserved
// slots, pages, trailer. The free spaces are zero bytes.
void EmitBook(const Book& book, const Layout& layout, const ByteSink& sink);

// The whole file in memory, for tests that damage it before writing it out.
std::vector<std::uint8_t> BuildImage(const Book& book);

// Writes `bytes` to `path` as they are (created or replaced); std::system_error on failure.
void WriteImage(const std::string& path, std::span<const std::uint8_t> bytes);

// A sparse file of `length` bytes holding `pieces` at their offsets and holes elsewhere,
// so that books past 2 GB cost no disk space.
struct Piece {
  std::int64_t offset = 0;
  std::vector<std::uint8_t> bytes;
};
void WriteSparseFile(const std::string& path, std::int64_t length,
                     const std::vector<Piece>& pieces);

}  // namespace lumeno::book_writer
