// What the viewer keeps of a book for its reader between runs: the book mark and the
// colours, as one small text file in the reader's state folder, one file per book.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "book/book_place.h"
#include "viewer/color_scheme.h"

namespace lumeno::viewer {

// A book as its reader's state knows it: the trailer's id and title (code page 437).
struct BookKey {
  std::string id;
  std::string title;
};

struct ReaderState {
  std::optional<book::BookPlace> mark;
  std::optional<ColorScheme> colors;
  bool operator==(const ReaderState&) const = default;
};

// "book-" and 16 hexadecimal digits of the id and title, ".state": a name that any title
// gives, and which never leaves the folder.
std::string StateFileName(const BookKey& book);

// The file's text (UTF-8):
//   Lumeno reader state
//   id: E2E0
//   title: E2E Book
//   mark: 2 5                chapter and page, by their list positions
//   colors: 3 0 7 0 color    frame back and fore, text back and fore, color or mono
std::string StateText(const BookKey& book, const ReaderState& state);
// The state `text` holds for `book`; nullopt when it is another book's, or damaged: a line
// out of place, a number out of range, anything left over. The whole file or nothing.
std::optional<ReaderState> ParseState(std::string_view text, const BookKey& book);

}  // namespace lumeno::viewer
