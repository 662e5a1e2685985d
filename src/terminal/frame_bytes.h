// The bytes of a frame as the screen writer builds them: the room is made once and kept
// from frame to frame, never filled before it is written, and each piece is a plain copy
// into it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace lumeno::terminal {

// A short code in room of a fixed size, copied whole as a glyph's slot is: no call to copy
// its few bytes. Long enough for both colours of an exact colour in one sequence.
struct CodeSlot {
  static constexpr std::size_t kRoom = 39;
  std::array<char, kRoom> bytes;  // the first `size` of them
  std::uint8_t size = 0;          // 0: empty, or the code did not fit

  // Holds `code` where it fits; returns whether it does.
  bool Hold(std::string_view code) {
    if (code.empty() || code.size() > kRoom) return false;
    std::memcpy(bytes.data(), code.data(), code.size());
    size = static_cast<std::uint8_t>(code.size());
    return true;
  }
};

class FrameBytes {
 public:
  // Empties it, with room for `expected` bytes.
  void Start(std::size_t expected) {
    if (room_ < expected) Grow(std::max(expected, kSlack));
    size_ = 0;
  }
  void Add(std::string_view piece) {
    Room(piece.size());
    std::memcpy(bytes_.get() + size_, piece.data(), piece.size());
    size_ += piece.size();
  }
  void Add(const CodeSlot& code) {
    Room(CodeSlot::kRoom);
    std::memcpy(bytes_.get() + size_, code.bytes.data(), CodeSlot::kRoom);
    size_ += code.size;
  }
  void Repeat(char c, std::size_t count) {
    Room(count);
    std::memset(bytes_.get() + size_, c, count);
    size_ += count;
  }
  // Room for `most` bytes more, written at the pointer returned and ended by Close: for
  // many small pieces in a row, without a check for room before each.
  char* Open(std::size_t most) {
    Room(most);
    return bytes_.get() + size_;
  }
  void Close(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }
  // The bytes so far, until the next Start.
  std::string_view View() const { return {bytes_.get(), size_}; }

 private:
  static constexpr std::size_t kSlack = 64;

  void Room(std::size_t more) {
    if (size_ + more > room_) Grow(std::max(room_ * 2, size_ + more));
  }
  void Grow(std::size_t room) {
    auto bigger = std::make_unique_for_overwrite<char[]>(room);
    if (size_ > 0) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    room_ = room;
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t room_ = 0;
  std::size_t size_ = 0;
};

}  // namespace lumeno::terminal
