#include "book/directory_record.h"

#include "book/little_endian.h"

namespace lumeno::book {

std::int32_t DirectoryRecord::pageBase() const {
  return ReadInt32(bytes_, 0);
}

std::int32_t DirectoryRecord::nextPageBase() const {
  return ReadInt32(bytes_, 4);
}

std::int32_t DirectoryRecord::pageCount() const {
  return ReadInt32(bytes_, 8);
}

std::string_view DirectoryRecord::chapterCode() const {
  return ReadText(bytes_, 12, 2);
}

std::string_view DirectoryRecord::chapterTitle() const {
  return ReadText(bytes_, 14, 54);
}

std::int32_t DirectoryRecord::chapterRecordCount() const {
  return ReadInt32(bytes_, 68);
}

std::string_view DirectoryRecord::bookId() const {
  return ReadText(bytes_, 76, 4);
}

std::string_view DirectoryRecord::specialCodes() const {
  return ReadText(bytes_, 80, 12);
}

std::string_view DirectoryRecord::bookTitle() const {
  return ReadText(bytes_, 92, 46);
}

}  // namespace lumeno::book
