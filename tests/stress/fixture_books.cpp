#include "fixture_books.h"

#include <string>

#include "book/record_layout.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"

namespace lumeno::stress {

book_writer::Book FixtureBook(const std::vector<int>& pages) {
  using testing::ChapterPlace;
  const testing::BookLook look{
      .viewer = std::string(1000, 'V'),
      .title = "Fault Book",
      .copyright = "(c) Faults",
      .id = "FLT1",
      .chapterTitle =
          [](const ChapterPlace& at) { return "Chapter " + std::to_string(at.position); },
      .pageLines =
          [](const ChapterPlace& at, int page) {
            return std::vector<std::string>{"c" + std::to_string(at.position) + " p" +
                                            std::to_string(page)};
          },
  };
  std::vector<testing::ChapterPlan> plans;
  for (const int count : pages) plans.push_back(testing::ChapterPlan{"", count});
  return testing::BuildBook(look, plans);
}

std::vector<std::uint8_t> WithPageCount(const book_writer::Book& book, int position,
                                        std::int32_t pageCount) {
  std::vector<std::uint8_t> bytes = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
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
