// Small books for the fault tests: chapters of a few pages whose first line names them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "core/input_event.h"

namespace lumeno::stress {

// Chapters 01.. with `pages[i]` pages, in the tests' default look: line 1 of each page
// reads "<chapter> p<page>" ("01 p1").
book_writer::Book FixtureBook(const std::vector<int>& pages);
// The book's bytes with the pageCount of the chapter at list position `position` set.
std::vector<std::uint8_t> WithPageCount(const book_writer::Book& book, int position,
                                        std::int32_t pageCount);
// Writes the book the viewer looks for into `dir`.
void WriteBook(const std::filesystem::path& dir, const std::vector<std::uint8_t>& bytes);

// The events, one after the other, then the end of input.
class Script {
 public:
  explicit Script(std::vector<InputEvent> events) : events_(std::move(events)) {}
  std::optional<InputEvent> operator()() {
    if (next_ >= events_.size()) return std::nullopt;
    return events_[next_++];
  }

 private:
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

inline InputEvent KeyOf(Key key) {
  return KeyInput{key, 0, {}};
}

}  // namespace lumeno::stress
