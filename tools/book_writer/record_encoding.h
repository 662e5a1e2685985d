// Encoders of the two record kinds, little-endian throughout, at the offsets of the book's
// record layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "book/record_layout.h"
#include "book_writer/book.h"

namespace lumeno::book_writer {

using DirectoryBytes = std::array<std::uint8_t, book::directory_layout::kLength>;
using PageBytes = std::array<std::uint8_t, book::page_layout::kLength>;

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);
void PutSingle(std::span<std::uint8_t> bytes, std::size_t offset, float value);
// A space-filled character field; FormatError when `text` is wider than the field.
void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
             std::string_view text);
void PutText(std::span<std::uint8_t> bytes, book::Field field, std::string_view text);
void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset, std::span<const std::uint8_t> raw);

struct TrailerFields {
  std::int32_t directoryBase = 0;
  std::int32_t totalPages = 0;
  std::int32_t firstPageBase = 0;
  std::string_view lastChapterCode = {};
  std::string_view copyrightLine = {};
  std::int32_t chapterRecordCount = 0;
  std::string_view bookId = {};
  std::string_view specialCodes = {};  // packed
  std::string_view bookTitle = {};
};

DirectoryBytes EncodeChapterRecord(std::int32_t pageBase, std::int32_t pageCount,
                                   std::string_view chapterCode, std::string_view title);
DirectoryBytes EncodeTrailer(const TrailerFields& trailer);
// Codes V 2, B 0, S 0 and the reserved fields as the format fixes them.
PageBytes EncodePageRecord(const Page& page, std::string_view chapterCode);

}  // namespace lumeno::book_writer
