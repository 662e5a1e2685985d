// Writing the book so that a reader never sees half of it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "book_writer/book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"

namespace lumeno::publish {

// Failure saying why no book can be written at `path` (its folder missing, no folder, or
// not writable), so that a run fails before its work rather than after it.
void CheckOutputFolder(const std::string& path, const std::filesystem::path& base);

// Writes to a temporary file beside `path`, flushes it to the disk, makes it executable
// (0755) and renames it into place. std::system_error on failure, the temporary removed.
// A relative `path` is in `base` (empty: the current directory); errors name it as given.
void WriteBookFile(const std::string& path, const std::filesystem::path& base,
                   const book_writer::Book& book, const book_writer::Layout& layout);

// The same for any file: what `contents` hands its sink, with permissions `mode`.
using FileContents = std::function<void(const book_writer::ByteSink&)>;
void WriteFileSafely(const std::string& path, const std::filesystem::path& base, unsigned mode,
                     const FileContents& contents);

}  // namespace lumeno::publish
