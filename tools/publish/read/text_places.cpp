#include "publish/read/text_places.h"

#include <algorithm>
#include <cstdint>

namespace lumeno::publish {

PlaceFinder::PlaceFinder(std::string_view text) : text_(text) {
  lineStarts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lineStarts_.push_back(i + 1);
  }
}

std::pair<std::uint32_t, std::uint32_t> PlaceFinder::At(const char* pointer) {
  if (pointer < text_.data() || pointer > text_.data() + text_.size()) return {line_, column_};
  const auto offset = static_cast<std::size_t>(pointer - text_.data());
  if (offset < offset_ || offset >= NextLineStart()) {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    lineIndex_ = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
    offset_ = lineStarts_[lineIndex_];
    column_ = 1;
  }
  for (; offset_ < offset; ++offset_) {
    if ((static_cast<unsigned char>(text_[offset_]) & 0xC0) != 0x80) ++column_;
  }
  line_ = static_cast<std::uint32_t>(lineIndex_ + 1);
  return {line_, column_};
}

std::size_t PlaceFinder::NextLineStart() const {
  return lineIndex_ + 1 < lineStarts_.size() ? lineStarts_[lineIndex_ + 1] : SIZE_MAX;
}

}  // namespace lumeno::publish
