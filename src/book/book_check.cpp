#include "book/book_check.h"

#include <cstdint>

#include "book/directory_record.h"
#include "book/trailer_record.h"

namespace lumeno::book {

DirectoryRecord ReadTrailer(const RecordFile& file) {
  DirectoryRecord trailer;
  const std::int64_t number = TrailerRecord(file.Length());
  if (number > 0) file.ReadRecord(number, trailer.bytes());
  return trailer;
}

std::optional<std::string> NoBookReason(std::int64_t length, const DirectoryRecord& trailer) {
  if (length < static_cast<std::int64_t>(directory_layout::kLength)) {
    return "The file is too short to hold a book's trailer.";
  }
  const std::int64_t base = trailer.directoryBase();
  const std::int64_t count = trailer.chapterRecordCount();
  // Its directory lies between the start of the file and the trailer.
  if (base < 0 || count < 1 || base + count >= TrailerRecord(length)) {
    return "The file does not end in a book's trailer.";
  }
  return std::nullopt;
}

std::optional<std::string> NoBookReason(const RecordFile& file) {
  const std::int64_t length = file.Length();
  // A file too short for a trailer is not read.
  const bool holdsOne = length >= static_cast<std::int64_t>(directory_layout::kLength);
  return NoBookReason(length, holdsOne ? ReadTrailer(file) : DirectoryRecord{});
}

}  // namespace lumeno::book
