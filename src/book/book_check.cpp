#include "book/book_check.h"

#include <cstdint>

#include "book/directory_record.h"
#include "core/single.h"

namespace lumeno::book {

namespace {

std::int32_t TrailerNumber(std::int64_t length) {
  constexpr auto kRecord = static_cast<double>(directory_layout::kLength);
  return RoundToInt32(static_cast<float>(static_cast<double>(length) / kRecord));
}

}  // namespace

DirectoryRecord ReadTrailer(const RecordFile& file) {
  DirectoryRecord trailer;
  const std::int32_t number = TrailerNumber(file.Length());
  if (number > 0) file.ReadRecord(number, trailer.bytes());
  return trailer;
}

std::optional<std::string> NoBookReason(const RecordFile& file) {
  const std::int64_t length = file.Length();
  if (length < static_cast<std::int64_t>(directory_layout::kLength)) {
    return "The file is too short to hold a book's trailer.";
  }
  const std::int32_t trailerRecord = TrailerNumber(length);
  const DirectoryRecord trailer = ReadTrailer(file);
  const std::int64_t base = trailer.directoryBase();
  const std::int64_t count = trailer.chapterRecordCount();
  // Its directory lies between the start of the file and the trailer.
  if (base < 0 || count < 1 || base + count >= trailerRecord) {
    return "The file does not end in a book's trailer.";
  }
  return std::nullopt;
}

}  // namespace lumeno::book
