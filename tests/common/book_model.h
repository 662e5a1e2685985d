// A book's bytes read the way the format defines them, apart from the code under test:
// the reference that the viewer's screen is checked against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumeno::stress {

inline constexpr std::size_t kDirectoryLength = 138;
inline constexpr std::size_t kPageLength = 1242;

using PageLines = std::array<std::string, 18>;

class BookModel {
 public:
  explicit BookModel(std::vector<std::uint8_t> bytes);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Record `number` (from 1) of `length` bytes; what lies beyond the end reads as zero bytes.
  std::vector<std::uint8_t> Record(std::int64_t number, std::size_t length) const;
  // The trailer: directory record file length / 138, rounded half to even as a single.
  const std::vector<std::uint8_t>& Trailer() const { return trailer_; }
  // The directory record number that chapter list position `ordinal` reads, nullopt when
  // the number is no valid one (0 or less, or beyond 32 bits).
  std::optional<std::int64_t> ChapterRecordNumber(int ordinal) const;
  // The 18 lines of page record `number`, 60 bytes each as stored.
  PageLines Page(std::int64_t number) const;
  // The trimmed book title of the trailer.
  std::string BookTitle() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> trailer_;
};

std::int32_t Int32At(std::span<const std::uint8_t> record, std::size_t offset);
std::string TextAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width);
// Leading and trailing spaces removed, nothing else.
std::string Trimmed(std::string text);
// Half to even; nullopt outside 32-bit signed values.
std::optional<std::int64_t> RoundedToInt32(float value);

}  // namespace lumeno::stress
