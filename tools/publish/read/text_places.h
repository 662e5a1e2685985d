// Line and column (in characters, from 1) of byte offsets into a text, asked for mostly in
// order: each answer goes on from the last, so that a whole text costs time linear in its
// length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeno::publish {

class PlaceFinder {
 public:
  explicit PlaceFinder(std::string_view text);

  // The line of the last place found.
  std::uint32_t Line() const { return line_; }

  // Where `pointer` points, when it points into the text; else the last place found.
  std::pair<std::uint32_t, std::uint32_t> At(const char* pointer);

 private:
  std::size_t NextLineStart() const;

  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  std::size_t lineIndex_ = 0;
  std::size_t offset_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
};

}  // namespace lumeno::publish
