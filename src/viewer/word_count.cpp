/*
 * Counts the open chapter and then the whole book through one page reader, and shows both as rows
 * of a table in a message box.
 */
#include "viewer/word_count.h"

#include <string>

#include "book/text_count.h"
#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/feature_view.h"

namespace lumeno::viewer {
namespace {

// Pads on the left; text already as wide or wider is returned whole.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Twelve columns of label, cut if longer, and three of ten put the numbers' ends at columns 22, 32
// and 42, under the ends of the headings.
std::string Row(std::string label, const book::TextCount& count) {
  label.resize(12, ' ');
  for (const std::int64_t n : {count.pages, count.lines, count.words}) {
    label += Right(Decimal(n), 10);
  }
  return label;
}

}  // namespace

void WordLineCount(const FeatureView& feature) {
  book::BookPages pages = PagesOf(feature.book);
  const int chapter = feature.book.shown.chapter;
  const std::string text =
      Joined({"                 Pages     Lines     Words\r",
              Row(Joined({"Chapter ", feature.book.controls.chapterList.Item(chapter - 1)}),
                  book::CountChapter(pages, chapter)),
              "\r", Row("Book", book::CountBook(pages))});
  feature.book.toolkit.MessageBox(text, 0, "Word Line Count");
}

}  // namespace lumeno::viewer
