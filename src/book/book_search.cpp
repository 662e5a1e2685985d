/*
 * Finds text regardless of case by folding the sought bytes and the page lines through the same
 * table, then comparing bytes. Lines are searched one at a time, so a match cannot span two. The
 * book-wide searches get their pages from WalkPages and end it early through the visitor's result.
 */
#include "book/book_search.h"

#include "core/cp437.h"

namespace lumeno::book {

TextFinder::TextFinder(std::string_view cp437) {
  for (std::size_t b = 0; b < fold_.size(); ++b) {
    fold_[b] = static_cast<char>(Cp437CaseFolded(static_cast<std::uint8_t>(b)));
  }
  // A zero byte matches a blank. This must be set before the sought text is folded below.
  fold_[0] = ' ';
  folded_ = Folded(cp437);
}

std::string TextFinder::Folded(std::string_view text) const {
  std::string out(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = fold_[static_cast<std::uint8_t>(text[i])];
  return out;
}

std::vector<int> TextFinder::Columns(std::string_view line) const {
  std::vector<int> columns;
  if (folded_.empty()) return columns;
  const std::string folded = Folded(line);
  const std::string_view view = folded;
  // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2. An empty text would never advance,
  // hence the return above.
  for (std::size_t at = view.find(folded_); at != std::string_view::npos;
       at = view.find(folded_, at + folded_.size())) {
    columns.push_back(static_cast<int>(at));
  }
  return columns;
}

void TextFinder::AppendMatches(BookPlace place, const PageRecord& page,
                               std::vector<PageMatch>& matches) const {
  if (folded_.empty()) return;
  for (int line = 1; line <= page_layout::kLineCount; ++line) {
    for (const int column : Columns(page.line(line))) {
      matches.push_back({place, line, column, std::string(page.line(line))});
    }
  }
}

bool TextFinder::OnPage(const PageRecord& page) const {
  if (folded_.empty()) return false;
  for (int line = 1; line <= page_layout::kLineCount; ++line) {
    if (Folded(page.line(line)).find(folded_) != std::string::npos) return true;
  }
  return false;
}

FoundMatches FindAll(BookPages& pages, const TextFinder& text, BookPlace start, std::size_t limit) {
  FoundMatches found;
  if (text.empty()) return found;
  WalkPages(pages, start, true, [&](BookPlace place, const PageRecord& page) {
    text.AppendMatches(place, page, found.matches);
    // One match beyond the limit tells a cut list from one that just fits: at a limit of 100,
    // exactly 100 matches leave `cut` false.
    return found.matches.size() <= limit;
  });
  if (found.matches.size() > limit) {
    found.matches.resize(limit);
    found.cut = true;
  }
  return found;
}

std::optional<BookPlace> FindNextPage(BookPages& pages, const TextFinder& text, BookPlace after) {
  std::optional<BookPlace> next;
  if (text.empty()) return next;
  // The page at `after` comes last in this walk, so it can be the answer when no other page
  // matches.
  WalkPages(pages, after, false, [&](BookPlace place, const PageRecord& page) {
    if (text.OnPage(page)) next = place;
    return !next;
  });
  return next;
}

}  // namespace lumeno::book
