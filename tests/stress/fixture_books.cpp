/*
 * Builds small books in memory for the stress tests, can falsify a chapter's page count in the
 * finished image, and writes the bytes under the name the viewer opens.
 */
#include "fixture_books.h"

#include <string>

#include "book/record_layout.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"

namespace lumeno::stress {

book_writer::Book FixtureBook(const std::vector<int>& pages) {
  std::vector<testing::ChapterPlan> plans;
  for (const int count : pages) plans.push_back(testing::ChapterPlan{"", count});
  return testing::BuildBook(plans);
}

std::vector<std::uint8_t> WithPageCount(const book_writer::Book& book, int position,
                                        std::int32_t pageCount) {
  std::vector<std::uint8_t> bytes = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  // The count is overwritten after the image is built, so the page records stay where they are and
  // the directory can disagree with them: 0 for a chapter built with 2 pages.
  book_writer::PutInt32(bytes,
                        static_cast<std::size_t>(layout.ChapterRecordOffset(position)) +
                            book::directory_layout::kPageCount.offset,
                        pageCount);
  return bytes;
}

void WriteBook(const std::filesystem::path& dir, const std::vector<std::uint8_t>& bytes) {
  book_writer::WriteImage((dir / "pagoruna.EXE").string(), bytes);
}

}  // namespace lumeno::stress
