// The directory record, read as a chapter record or as the book trailer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "book/record_layout.h"

namespace lumeno::book {

class DirectoryRecord {
 public:
  DirectoryRecord() { bytes_.fill(0); }

  std::span<std::uint8_t, directory_layout::kLength> bytes() { return bytes_; }
  std::span<const std::uint8_t, directory_layout::kLength> bytes() const { return bytes_; }

  // Character fields come as stored, untrimmed. As a chapter record:
  std::int32_t pageBase() const;
  std::int32_t nextPageBase() const;
  std::int32_t pageCount() const;
  std::string_view chapterCode() const;
  std::string_view chapterTitle() const;

  // As the book trailer:
  std::int32_t directoryBase() const { return pageBase(); }
  std::int32_t totalPages() const { return nextPageBase(); }
  std::int32_t firstPageBase() const { return pageCount(); }
  std::string_view lastChapterCode() const { return chapterCode(); }
  std::string_view copyrightLine() const { return chapterTitle(); }
  std::int32_t chapterRecordCount() const;
  std::string_view bookId() const;
  std::string_view specialCodes() const;
  std::string_view bookTitle() const;

 private:
  std::array<std::uint8_t, directory_layout::kLength> bytes_;
};

}  // namespace lumeno::book
