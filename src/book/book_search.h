// Finding a text in the book, page by page: letter case ignored as code page 437 has it
// (A-Z and its accented and Greek pairs), a zero byte found as the blank it shows as.
// Matches lie within one line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_pages.h"

namespace lumeno::book {

struct PageMatch {
  BookPlace place;
  int line = 0;      // 1-18
  int column = 0;    // 0-59, where the match starts
  std::string text;  // the whole line, as stored
  bool operator==(const PageMatch&) const = default;
};

class TextFinder {
 public:
  explicit TextFinder(std::string_view cp437);

  bool empty() const { return folded_.empty(); }
  int length() const { return static_cast<int>(folded_.size()); }
  // Where the text starts in `line`, left to right; matches do not overlap.
  std::vector<int> Columns(std::string_view line) const;
  // Appends the page's matches in reading order.
  void AppendMatches(BookPlace place, const PageRecord& page,
                     std::vector<PageMatch>& matches) const;
  bool OnPage(const PageRecord& page) const;

 private:
  std::string Folded(std::string_view text) const;
  std::array<char, 256> fold_{};
  std::string folded_;
};

struct FoundMatches {
  std::vector<PageMatch> matches;
  bool cut = false;  // more matches followed than the limit let in
};

// The matches from `start` on, wrapping (see WalkPages), at most `limit` of them. An empty
// text finds nothing.
FoundMatches FindAll(BookPages& pages, const TextFinder& text, BookPlace start, std::size_t limit);
// The first page after `after` in reading order that holds a match, wrapping, `after`
// itself last.
std::optional<BookPlace> FindNextPage(BookPages& pages, const TextFinder& text, BookPlace after);

}  // namespace lumeno::book
