// Field offsets and encoders of the two record kinds, little-endian throughout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "book_writer/book.h"

namespace lumeno::book_writer {

inline constexpr std::size_t kDirectoryRecordLength = 138;
inline constexpr std::size_t kPageRecordLength = 1242;

using DirectoryBytes = std::array<std::uint8_t, kDirectoryRecordLength>;
using PageBytes = std::array<std::uint8_t, kPageRecordLength>;

namespace field {
// Directory record, as chapter record and as trailer.
inline constexpr std::size_t kPageBase = 0;
inline constexpr std::size_t kDirectoryBase = 0;
inline constexpr std::size_t kNextPageBase = 4;
inline constexpr std::size_t kTotalPages = 4;
inline constexpr std::size_t kPageCount = 8;
inline constexpr std::size_t kFirstPageBase = 8;
inline constexpr std::size_t kChapterCode = 12;
inline constexpr std::size_t kLastChapterCode = 12;
inline constexpr std::size_t kChapterTitle = 14;
inline constexpr std::size_t kCopyrightLine = 14;
inline constexpr std::size_t kChapterRecordCount = 68;
inline constexpr std::size_t kBookId = 76;
inline constexpr std::size_t kSpecialCodes = 80;
inline constexpr std::size_t kBookTitle = 92;
// Page record.
inline constexpr std::size_t kCodeV = 0;
inline constexpr std::size_t kCodeB = 4;
inline constexpr std::size_t kCodeS = 8;
inline constexpr std::size_t kPageChapterCode = 86;
inline constexpr std::size_t kLines = 98;
}  // namespace field

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value);
void PutSingle(std::span<std::uint8_t> bytes, std::size_t offset, float value);
// A space-filled character field; FormatError when `text` is wider than the field.
void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
             std::string_view text);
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
