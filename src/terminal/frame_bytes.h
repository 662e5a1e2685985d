// The bytes of a frame as the screen writer builds them: the room is made once, and each
// piece is a plain copy into it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lumeno::terminal {

class FrameBytes {
 public:
  // Empties it, with room for `expected` bytes.
  void Start(std::size_t expected) {
    bytes_.resize(std::max(expected, kSlack));
    size_ = 0;
  }
  void Add(std::string_view piece) {
    Room(piece.size());
    std::memcpy(bytes_.data() + size_, piece.data(), piece.size());
    size_ += piece.size();
  }
  void Repeat(char c, std::size_t count) {
    Room(count);
    std::memset(bytes_.data() + size_, c, count);
    size_ += count;
  }
  // All four bytes are copied, the first `size` kept: one fixed copy for any glyph.
  void AddSlot(const std::array<char, 4>& bytes, std::size_t size) {
    Room(bytes.size());
    std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
    size_ += size;
  }
  // The bytes, leaving it empty.
  std::string Take() {
    bytes_.resize(size_);
    size_ = 0;
    return std::move(bytes_);
  }

 private:
  static constexpr std::size_t kSlack = 64;

  void Room(std::size_t more) {
    if (size_ + more > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, size_ + more));
  }

  std::string bytes_;
  std::size_t size_ = 0;
};

}  // namespace lumeno::terminal
