// The 138-byte directory record, read as a chapter record or as the book trailer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumeno::book {

class DirectoryRecord {
 public:
  static constexpr std::size_t kLength = 138;

  DirectoryRecord() { bytes_.fill(0); }

  std::span<std::uint8_t, kLength> bytes() { return bytes_; }
  std::span<const std::uint8_t, kLength> bytes() const { return bytes_; }

  // As a chapter record.
  std::int32_t pageBase() const;          // offset 0
  std::int32_t nextPageBase() const;      // offset 4
  std::int32_t pageCount() const;         // offset 8
  std::string_view chapterCode() const;   // offset 12, 2 characters
  std::string_view chapterTitle() const;  // offset 14, 54 characters, untrimmed

  // As the book trailer.
  std::int32_t directoryBase() const { return pageBase(); }
  std::int32_t totalPages() const { return nextPageBase(); }
  std::int32_t firstPageBase() const { return pageCount(); }
  std::string_view lastChapterCode() const { return chapterCode(); }
  std::string_view copyrightLine() const { return chapterTitle(); }
  std::int32_t chapterRecordCount() const;  // offset 68
  std::string_view bookId() const;          // offset 76, 4 characters
  std::string_view specialCodes() const;    // offset 80, 12 characters
  std::string_view bookTitle() const;       // offset 92, 46 characters

 private:
  std::array<std::uint8_t, kLength> bytes_;
};

}  // namespace lumeno::book
