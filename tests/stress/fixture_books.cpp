#include "fixture_books.h"

#include <string>

#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"

namespace lumeno::stress {

book_writer::Book FixtureBook(const std::vector<int>& pages) {
  book_writer::Book book;
  book.viewer = std::string(1000, 'V');
  book.bookTitle = "Fault Book";
  book.copyrightLine = "(c) Faults";
  book.bookId = "FLT1";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    book_writer::Chapter chapter;
    chapter.title = "Chapter " + std::to_string(i + 1);
    for (int p = 1; p <= pages[i]; ++p) {
      std::string line = "c";
      line += std::to_string(i + 1) + " p" + std::to_string(p);
      chapter.pages.push_back(book_writer::Page{{line}});
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

std::vector<std::uint8_t> WithPageCount(const book_writer::Book& book, int position,
                                        std::int32_t pageCount) {
  std::vector<std::uint8_t> bytes = book_writer::BuildImage(book);
  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  book_writer::PutInt32(bytes, static_cast<std::size_t>(layout.ChapterRecordOffset(position)) + 8,
                        pageCount);
  return bytes;
}

void WriteBook(const std::filesystem::path& dir, const std::vector<std::uint8_t>& bytes) {
  book_writer::WriteImage((dir / "pagoruna.EXE").string(), bytes);
}

}  // namespace lumeno::stress
