// The 1242-byte page record: three format codes and 18 lines of 60 characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumeno::book {

class PageRecord {
 public:
  static constexpr std::size_t kLength = 1242;
  static constexpr int kLineCount = 18;
  static constexpr int kLineWidth = 60;

  PageRecord() { bytes_.fill(0); }

  std::span<std::uint8_t, kLength> bytes() { return bytes_; }
  std::span<const std::uint8_t, kLength> bytes() const { return bytes_; }

  float codeV() const;                       // offset 0
  float codeB() const;                       // offset 4
  float codeS() const;                       // offset 8
  std::string_view pageChapterCode() const;  // offset 86, 12 characters
  // Line 1..18 as stored: all 60 characters, zero bytes included.
  std::string_view line(int number) const;

 private:
  std::array<std::uint8_t, kLength> bytes_;
};

}  // namespace lumeno::book
