// Pages by their places in the two lists: naming them, checking them, going to them.
#pragma once

#include <string>

#include "book/book_pages.h"

namespace lumeno::viewer {

struct BookView;

// The book's pages on a channel of their own, as the chapter list lists its chapters.
book::BookPages PagesOf(const BookView& view);
// "chapter 01, page 03", with the entries as the lists show them.
std::string PlaceName(const BookView& view, book::BookPages& pages, book::BookPlace place);
// Whether the book has the page: its chapter in the list and the page in the chapter.
bool HasPlace(book::BookPages& pages, book::BookPlace place);
// Opens the chapter with the chapter list on it and shows the page, the page list focused.
// The place must be one the book has.
void GoToPlace(const BookView& view, book::BookPlace place);

}  // namespace lumeno::viewer
