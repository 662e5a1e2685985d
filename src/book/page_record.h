// The page record: three format codes and the lines of one page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "book/record_layout.h"

namespace lumeno::book {

class PageRecord {
 public:
  PageRecord() { bytes_.fill(0); }

  std::span<std::uint8_t, page_layout::kLength> bytes() { return bytes_; }
  std::span<const std::uint8_t, page_layout::kLength> bytes() const { return bytes_; }

  float codeV() const;
  float codeB() const;
  float codeS() const;
  std::string_view pageChapterCode() const;
  // A line from 1 to page_layout::kLineCount as stored: every character, zero bytes
  // included.
  std::string_view line(int number) const;

 private:
  std::array<std::uint8_t, page_layout::kLength> bytes_;
};

}  // namespace lumeno::book
