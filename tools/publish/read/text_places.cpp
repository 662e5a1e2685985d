/*
 * Moves a saved position through the text to the place asked for, stepping back to a line start
 * first when that place lies behind it.
 */
#include "publish/read/text_places.h"

namespace lumeno::publish {

std::pair<std::uint32_t, std::uint32_t> PlaceFinder::At(const char* pointer) {
  if (pointer < text_.data() || pointer > text_.data() + text_.size()) {
    return {Line(), column_};
  }
  const auto offset = static_cast<std::size_t>(pointer - text_.data());
  if (offset < offset_) {
    // Back to the start of the line that holds `offset`, then on from there.
    while (lineStart_ > offset) {
      const std::size_t newline = lineStart_ - 1;
      // With the newline at 0, `newline - 1` would wrap around and rfind would search the whole
      // text.
      const std::size_t before =
          newline == 0 ? std::string_view::npos : text_.rfind('\n', newline - 1);
      lineStart_ = before == std::string_view::npos ? 0 : before + 1;
      --lineIndex_;
    }
    offset_ = lineStart_;
    column_ = 1;
  }
  // Stops before the byte at `offset`, so a newline's own place is on the line it ends.
  for (; offset_ < offset; ++offset_) {
    const auto byte = static_cast<unsigned char>(text_[offset_]);
    if (byte == '\n') {
      ++lineIndex_;
      lineStart_ = offset_ + 1;
      column_ = 1;
    } else if ((byte & 0xC0) != 0x80) {
      // Continuation bytes (10xxxxxx) are passed over: "é", two bytes, moves one column.
      ++column_;
    }
  }
  return {Line(), column_};
}

}  // namespace lumeno::publish
