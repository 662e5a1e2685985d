/*
 * Decodes the fields of one directory record from its raw bytes at each call, so a getter shows
 * whatever was last read into bytes(). The text getters return views into the record itself:
 * refilling it changes what they show and destroying it leaves them dangling, so copy a value that
 * must last.
 */
#include "book/directory_record.h"

#include "book/little_endian.h"

namespace lumeno::book {

using namespace directory_layout;

std::int32_t DirectoryRecord::pageBase() const {
  return ReadInt32(bytes_, kPageBase.offset);
}

std::int32_t DirectoryRecord::nextPageBase() const {
  return ReadInt32(bytes_, kNextPageBase.offset);
}

std::int32_t DirectoryRecord::pageCount() const {
  return ReadInt32(bytes_, kPageCount.offset);
}

std::string_view DirectoryRecord::chapterCode() const {
  return ReadText(bytes_, kChapterCode);
}

std::string_view DirectoryRecord::chapterTitle() const {
  return ReadText(bytes_, kChapterTitle);
}

std::int32_t DirectoryRecord::chapterRecordCount() const {
  return ReadInt32(bytes_, kChapterRecordCount.offset);
}

std::string_view DirectoryRecord::bookId() const {
  return ReadText(bytes_, kBookId);
}

std::string_view DirectoryRecord::specialCodes() const {
  return ReadText(bytes_, kSpecialCodes);
}

std::string_view DirectoryRecord::bookTitle() const {
  return ReadText(bytes_, kBookTitle);
}

}  // namespace lumeno::book
