#include "book_writer/record_encoding.h"

#include <algorithm>
#include <bit>
#include <string>

namespace lumeno::book_writer {

void PutInt32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

void PutSingle(std::span<std::uint8_t> bytes, std::size_t offset, float value) {
  PutInt32(bytes, offset, std::bit_cast<std::int32_t>(value));
}

void PutText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
             std::string_view text) {
  if (text.size() > width) {
    throw FormatError("\"" + std::string(text) + "\" is longer than its field of " +
                      std::to_string(width) + " characters");
  }
  const auto field = bytes.subspan(offset, width);
  std::fill(field.begin(), field.end(), std::uint8_t{' '});
  std::transform(text.begin(), text.end(), field.begin(),
                 [](char c) { return static_cast<std::uint8_t>(c); });
}

void PutBytes(std::span<std::uint8_t> bytes, std::size_t offset,
              std::span<const std::uint8_t> raw) {
  std::copy(raw.begin(), raw.end(), bytes.subspan(offset, raw.size()).begin());
}

DirectoryBytes EncodeChapterRecord(std::int32_t pageBase, std::int32_t pageCount,
                                   std::string_view chapterCode, std::string_view title) {
  DirectoryBytes record{};
  std::fill(record.begin(), record.end(), std::uint8_t{' '});
  PutInt32(record, field::kPageBase, pageBase);
  PutInt32(record, field::kNextPageBase, pageBase + pageCount);
  PutInt32(record, field::kPageCount, pageCount);
  PutText(record, field::kChapterCode, 2, chapterCode);
  PutText(record, field::kChapterTitle, 54, title);
  PutInt32(record, field::kChapterRecordCount, 0);
  PutInt32(record, 72, 0);  // reserved
  return record;
}

DirectoryBytes EncodeTrailer(const TrailerFields& trailer) {
  DirectoryBytes record{};
  PutInt32(record, field::kDirectoryBase, trailer.directoryBase);
  PutInt32(record, field::kTotalPages, trailer.totalPages);
  PutInt32(record, field::kFirstPageBase, trailer.firstPageBase);
  PutText(record, field::kLastChapterCode, 2, trailer.lastChapterCode);
  PutText(record, field::kCopyrightLine, 54, trailer.copyrightLine);
  PutInt32(record, field::kChapterRecordCount, trailer.chapterRecordCount);
  PutInt32(record, 72, 0);  // reserved
  PutText(record, field::kBookId, 4, trailer.bookId);
  PutText(record, field::kSpecialCodes, 12, trailer.specialCodes);
  PutText(record, field::kBookTitle, 46, trailer.bookTitle);
  return record;
}

PageBytes EncodePageRecord(const Page& page, std::string_view chapterCode) {
  if (page.lines.size() > static_cast<std::size_t>(kPageLines)) {
    throw FormatError("a page holds at most 18 lines");
  }
  PageBytes record{};
  PutSingle(record, field::kCodeV, 2.0f);
  PutSingle(record, field::kCodeB, 0.0f);
  PutSingle(record, field::kCodeS, 0.0f);
  // 12..15 stay zero; 16..85 five times twelve spaces and two zero bytes.
  for (std::size_t block = 0; block < 5; ++block) PutText(record, 16 + 14 * block, 12, "");
  PutText(record, field::kPageChapterCode, 12, chapterCode);
  for (std::size_t i = 0; i < kPageLines; ++i) {
    const std::string_view line = i < page.lines.size() ? page.lines[i] : std::string_view{};
    PutText(record, field::kLines + kLineWidth * i, kLineWidth, line);
  }
  // 1178..1241: sixty zero bytes, two spaces, two zero bytes.
  PutText(record, 1238, 2, "");
  return record;
}

}  // namespace lumeno::book_writer
