// Where a book's trailer lies: the one formula that the viewer, the inspector and the
// extractor share.
#pragma once

#include <cstdint>

#include "book/record_layout.h"

namespace lumeno::book {

// The directory record number of the trailer in a file of `fileLength` bytes: the length
// over 138, rounded to the nearest whole number, a half to the even neighbour. Computed in
// whole numbers, so exact at any length (a single-precision quotient would pick a
// neighbour from about 580 MB on). 0 for a file of 69 bytes or fewer, which holds no
// record.
constexpr std::int64_t TrailerRecord(std::int64_t fileLength) {
  const std::int64_t whole = fileLength / kDirectoryLength;
  const std::int64_t rest = fileLength % kDirectoryLength;
  const std::int64_t half = kDirectoryLength / 2;
  return rest > half || (rest == half && whole % 2 != 0) ? whole + 1 : whole;
}

}  // namespace lumeno::book
