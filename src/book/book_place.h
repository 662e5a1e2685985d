// A page of the book by its places in the two lists.
#pragma once

#include <compare>

namespace lumeno::book {

// The chapter list position and the page list position, both from 1.
struct BookPlace {
  int chapter = 0;
  int page = 0;
  bool operator==(const BookPlace&) const = default;
  auto operator<=>(const BookPlace&) const = default;
};

}  // namespace lumeno::book
