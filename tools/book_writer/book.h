// A book as the writer lays it out: the viewer's bytes, the trailer texts and the chapters.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "book/record_layout.h"

namespace lumeno::book_writer {

// What the format cannot hold, said in words for the user.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxPagesPerChapter = 32767;
inline constexpr int kMaxNumberedChapters = 32767;
// The special codes field holds this many codes of a chapter code's width.
inline constexpr int kMaxSpecialCodes = static_cast<int>(
    book::directory_layout::kSpecialCodes.width / book::directory_layout::kChapterCode.width);
// Record numbers pass through single-precision values, exact below this.
inline constexpr std::int64_t kRecordNumberLimit = 16'777'216;

// All texts are code page 437 bytes, each no wider than its field of the record layout.
struct Page {
  std::vector<std::string> lines;  // up to a page's line count; space-filled
};

struct Chapter {
  std::string code;  // chapterCode; empty: the special code, or the running number
  std::string title;
  std::vector<Page> pages;
};

struct Book {
  std::string viewer;  // the executable, written from byte 0
  std::string bookTitle;
  std::string copyrightLine;
  std::string bookId;
  std::vector<std::string> specialCodes;  // up to six codes of one or two characters
  std::vector<Chapter> chapters;          // the special chapters first, then the numbered
  // Directory records kept, reserve included; 0 fills whole page records.
  int directorySlots = 0;
};

// The chapterCode of numbered chapter n: two digits (the last two from 100 on).
std::string NumberedCode(int n);

}  // namespace lumeno::book_writer
