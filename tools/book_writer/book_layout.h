// Where each record of a book goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book_writer/book.h"

namespace lumeno::book_writer {

// The directory starts on the first page-record boundary after the viewer, its slots
// follow, the pages start on the next page-record boundary and run without gaps, and the
// trailer closes the file.
struct Layout {
  std::int64_t directoryOffset = 0;  // byte of the first chapter record
  std::int32_t directoryBase = 0;
  std::int32_t directorySlots = 0;
  std::int64_t firstPageOffset = 0;  // byte of the first page
  std::int32_t firstPageBase = 0;
  std::vector<std::int32_t> pageBases;  // per chapter, in directory order
  std::int32_t totalPages = 0;
  std::int64_t trailerOffset = 0;
  std::int32_t trailerRecord = 0;
  std::int64_t fileLength = 0;
  std::vector<std::string> chapterCodes;  // as written, in directory order
  std::string packedSpecialCodes;

  // Byte offset of the chapter record at 1-based list position `position`.
  std::int64_t ChapterRecordOffset(int position) const;
  // Byte offset of page `page` (from 1) of chapter `position`.
  std::int64_t PageOffset(int position, int page) const;
};

// Checks everything the format cannot hold (FormatError) and places the records.
Layout ComputeLayout(const Book& book);

}  // namespace lumeno::book_writer
