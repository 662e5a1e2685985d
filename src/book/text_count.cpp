/*
 * Counts pages, lines and words from the stored bytes of each page. CountPage does the counting,
 * and CountChapter and CountBook add up its results, asking BookPages for one page at a time with
 * chapters and pages numbered from 1. Runs do not carry over a line end, so a word split across
 * two lines counts once for each part that holds a letter or digit.
 */
#include "book/text_count.h"

#include <cstdint>

namespace lumeno::book {
namespace {

// A zero byte and 255 show as blanks too.
bool IsBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 0xFF;
}

// ASCII letters and digits, the code page's accented letters (128-154, 160-165) and its
// Greek ones (224-235).
bool IsLetterOrDigit(std::uint8_t ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
         (ch >= 128 && ch <= 154) || (ch >= 160 && ch <= 165) || (ch >= 224 && ch <= 235);
}

}  // namespace

TextCount& TextCount::operator+=(const TextCount& other) {
  pages += other.pages;
  lines += other.lines;
  words += other.words;
  return *this;
}

TextCount CountPage(const PageRecord& page) {
  // The page counts even when all its lines are blank.
  TextCount count{.pages = 1};
  for (int n = 1; n <= page_layout::kLineCount; ++n) {
    bool shows = false;
    bool inRun = false;
    bool runHasLetter = false;
    for (const char c : page.line(n)) {
      const auto ch = static_cast<std::uint8_t>(c);
      if (IsBlank(ch)) {
        // A run is judged when it ends, once its characters are known: `a - b2` gives two words,
        // the lone dash none.
        if (inRun && runHasLetter) ++count.words;
        inRun = runHasLetter = false;
        continue;
      }
      shows = inRun = true;
      runHasLetter = runHasLetter || IsLetterOrDigit(ch);
    }
    // A run that reaches the last column has no blank after it to close it.
    if (inRun && runHasLetter) ++count.words;
    if (shows) ++count.lines;
  }
  return count;
}

TextCount CountChapter(BookPages& pages, int chapter) {
  TextCount count;
  const int pageCount = pages.PageCount(chapter);
  for (int page = 1; page <= pageCount; ++page) count += CountPage(pages.Page({chapter, page}));
  return count;
}

TextCount CountBook(BookPages& pages) {
  TextCount count;
  for (int chapter = 1; chapter <= pages.chapterCount(); ++chapter) {
    count += CountChapter(pages, chapter);
  }
  return count;
}

}  // namespace lumeno::book
