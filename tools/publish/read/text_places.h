// Line and column (in characters, from 1) of byte offsets into a text, asked for mostly in
// order: each answer goes on from the last, so that a whole text costs time linear in its
// length, and nothing is kept per line (a file of blank lines would cost memory by the
// line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace lumeno::publish {

class PlaceFinder {
 public:
  explicit PlaceFinder(std::string_view text) : text_(text) {}

  // The line of the last place found.
  std::uint32_t Line() const { return static_cast<std::uint32_t>(lineIndex_ + 1); }

  // Where `pointer` points, when it points into the text; else the last place found.
  std::pair<std::uint32_t, std::uint32_t> At(const char* pointer);

 private:
  std::string_view text_;
  std::size_t lineStart_ = 0;  // where the line of the last place starts
  std::size_t lineIndex_ = 0;
  std::size_t offset_ = 0;  // the last place
  std::uint32_t column_ = 1;
};

}  // namespace lumeno::publish
