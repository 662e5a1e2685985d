// Whether a file that was handed over as a book can be one at all: its last record must be
// a trailer whose directory lies inside the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "book/directory_record.h"
#include "book/record_file.h"

namespace lumeno::book {

// The record the book's opening reads as the trailer (TrailerRecord); all zero bytes for a
// file too short to hold one. A failed read raises its fault.
DirectoryRecord ReadTrailer(const RecordFile& file);

// Why a file of `length` bytes whose trailer (ReadTrailer) is `trailer` is no book, in one
// line; nullopt when it may be one.
std::optional<std::string> NoBookReason(std::int64_t length, const DirectoryRecord& trailer);
// The same for `file`, its trailer read for it. A failed read raises its fault.
std::optional<std::string> NoBookReason(const RecordFile& file);

}  // namespace lumeno::book
