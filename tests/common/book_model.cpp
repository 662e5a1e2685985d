/*
 * Cuts a book's bytes into numbered records of equal length and decodes integers, text and page
 * lines from them. The constructor finds the trailer, from which the chapter record numbers and
 * the title are then taken. Chapter and page records both count from the start of the file, in
 * steps of 138 and 1242 bytes. A number with no record behind it gives zero bytes, not an error.
 */
#include "common/book_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lumeno::stress {

std::vector<std::uint8_t> BookModel::Record(std::int64_t number, std::size_t length) const {
  std::vector<std::uint8_t> record(length, 0);
  if (number <= 0) return record;
  const auto size = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t start = (number - 1) * static_cast<std::int64_t>(length);
  if (start >= size) return record;
  // In a book of 680,754 bytes, page record 549 starts at 680,616: 138 bytes are copied and the
  // other 1104 stay zero.
  const std::int64_t end = std::min(size, start + static_cast<std::int64_t>(length));
  std::copy(bytes_.begin() + start, bytes_.begin() + end, record.begin());
  return record;
}

BookModel::BookModel(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  // The size comes from bytes_ because the parameter has been moved from. For 680,754 bytes the
  // quotient is 4933.
  const float quotient = static_cast<float>(bytes_.size()) / static_cast<float>(kDirectoryLength);
  trailer_ = Record(RoundedToInt32(quotient).value_or(0), kDirectoryLength);
}

std::optional<std::int64_t> BookModel::ChapterRecordNumber(int ordinal) const {
  const float base = static_cast<float>(Int32At(Trailer(), 0));
  // With base 1305, position 1 reads record 1306. Above 16,777,216 a single can't hold every whole
  // number, so neighbouring positions may give the same record.
  const auto number = RoundedToInt32(base + static_cast<float>(ordinal));
  if (!number || *number <= 0) return std::nullopt;
  return number;
}

PageLines BookModel::Page(std::int64_t number) const {
  const std::vector<std::uint8_t> record = Record(number, kPageLength);
  PageLines lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = TextAt(record, 98 + 60 * i, 60);
  return lines;
}

std::string BookModel::BookTitle() const {
  return Trimmed(TextAt(Trailer(), 92, 46));
}

std::int32_t Int32At(std::span<const std::uint8_t> record, std::size_t offset) {
  // Bytes 19 05 00 00 (hex) give 1305. The caller must ensure that four bytes exist from `offset`;
  // nothing here checks it.
  const std::uint32_t value = static_cast<std::uint32_t>(record[offset]) |
                              static_cast<std::uint32_t>(record[offset + 1]) << 8 |
                              static_cast<std::uint32_t>(record[offset + 2]) << 16 |
                              static_cast<std::uint32_t>(record[offset + 3]) << 24;
  std::int32_t signedValue = 0;
  std::memcpy(&signedValue, &value, sizeof value);
  return signedValue;
}

std::string TextAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width) {
  const auto first = record.begin() + static_cast<std::ptrdiff_t>(offset);
  return std::string(first, first + static_cast<std::ptrdiff_t>(width));
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks only ends here, as substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<std::int64_t> RoundedToInt32(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  // A double holds the upper limit exactly. As a single it would become 2,147,483,648 and let that
  // value through.
  const double rounded = std::nearbyint(static_cast<double>(value));  // default mode: to even
  if (rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(rounded);
}

}  // namespace lumeno::stress
