/*
 * Builds small books in memory, spoils chosen bytes, writes the image to disk and asks
 * HoldsSoundBook for its verdict. The image is built afresh for every damaged case, so damage
 * never adds up from one case to the next. Undamaged books are checked too, which ties a refusal
 * to the damage and not to the book itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "book/sound_book.h"
#include "book_writer/book_image.h"
#include "book_writer/book_layout.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "common/work_dir.h"

namespace lumeno::book {
namespace {

using testing::InWorkDir;

// Changes the image of a sound book written by the book writer.
using Damage = std::function<void(std::vector<std::uint8_t>& image, const book_writer::Layout&)>;

// Records count from 1, so record 1 starts at byte 0 and record 3 at byte 276; `offset` is counted
// within the record.
void PutAt(std::vector<std::uint8_t>& image, std::int64_t record, std::size_t offset,
           std::int32_t value) {
  book_writer::PutInt32(image, static_cast<std::size_t>((record - 1) * kDirectoryLength) + offset,
                        value);
}

class SoundBookTest : public InWorkDir {
 protected:
  // A book of two chapters behind a 3000-byte stand-in viewer, changed by `damage`.
  std::string Written(const Damage& damage) const {
    const book_writer::Book book = testing::SampleBook({3, 2}, {"-C"});
    std::vector<std::uint8_t> image = book_writer::BuildImage(book);
    // The layout is worked out from the book, not from the image, so it gives the positions as
    // they were before the damage.
    damage(image, book_writer::ComputeLayout(book));
    const std::string path = In("licences");
    book_writer::WriteImage(path, image);
    return path;
  }
};

TEST_F(SoundBookTest, ABookAsWrittenIsSound) {
  EXPECT_TRUE(HoldsSoundBook(Written([](auto&, const auto&) {})));
}

TEST_F(SoundBookTest, AFileThatHoldsNoBookOrADamagedOneIsNot) {
  namespace directory = directory_layout;
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"a viewer without records",
       [](auto& image, const auto& layout) {
         image.resize(static_cast<std::size_t>(layout.directoryOffset));
       }},
      {"a byte more", [](auto& image, const auto&) { image.push_back(0); }},
      {"a trailer of zero bytes",
       [](auto& image, const auto&) { std::fill(image.end() - 138, image.end(), 0); }},
      {"no chapter records",
       [](auto& image, const auto&) {
         // The image ends on a record boundary, so its length in records is also the trailer's
         // record number.
         PutAt(image, static_cast<std::int64_t>(image.size()) / kDirectoryLength,
               directory::kChapterRecordCount.offset, 0);
       }},
      {"more special codes than chapters",
       [](auto& image, const auto&) {
         const auto trailer = static_cast<std::int64_t>(image.size()) / kDirectoryLength;
         // Three codes of two characters each, against two chapters.
         std::copy_n("-C-D-E", 6, image.begin() + (trailer - 1) * 138 + 80);
       }},
      {"a directory reaching the trailer",
       [](auto& image, const auto&) {
         const auto trailer = static_cast<std::int64_t>(image.size()) / kDirectoryLength;
         // With two chapters the directory would take records trailer - 1 and trailer, the second
         // being the trailer itself.
         PutAt(image, trailer, directory::kDirectoryBase.offset,
               static_cast<std::int32_t>(trailer - 2));
       }},
      {"a chapter whose pages run into the trailer",
       [](auto& image, const auto& layout) {
         // Record directoryBase + 2 is chapter 2, written with two pages; 300 would go far beyond
         // the file's end.
         PutAt(image, layout.directoryBase + 2, directory::kPageCount.offset, 300);
       }},
      {"a chapter whose pages start inside the directory",
       [](auto& image, const auto& layout) {
         PutAt(image, layout.directoryBase + 1, directory::kPageBase.offset, 0);
       }},
      {"a negative page count",
       [](auto& image, const auto& layout) {
         PutAt(image, layout.directoryBase + 1, directory::kPageCount.offset, -1);
       }},
  };
  for (const auto& c : cases) EXPECT_FALSE(HoldsSoundBook(Written(c.damage))) << c.what;
  // A path that cannot be opened as a book must give false; an exception would fail the test.
  EXPECT_FALSE(HoldsSoundBook(In("no such file")));
  EXPECT_FALSE(HoldsSoundBook(dir_.path().string()));  // a directory
}

// The directory is read many chapter records at a time: a book of more chapters than one
// read takes, sound, and damaged in the last chapter of a read and in the chapter after it.
TEST_F(SoundBookTest, EveryChapterOfALongDirectoryIsChecked) {
  // `damaged` is the chapter to spoil, counted from 1; 0 leaves the book sound.
  const auto written = [this](std::int64_t damaged) {
    const book_writer::Book book = testing::SampleBook(std::vector<int>(70, 1), {});
    std::vector<std::uint8_t> image = book_writer::BuildImage(book);
    if (damaged > 0) {
      PutAt(image, book_writer::ComputeLayout(book).directoryBase + damaged,
            directory_layout::kPageCount.offset, -1);
    }
    const std::string path = In("long");
    book_writer::WriteImage(path, image);
    return path;
  };
  EXPECT_TRUE(HoldsSoundBook(written(0)));
  // 32 and 33, then 64 and 65, lie on either side of a multiple of 32; 70 is the directory's last
  // chapter.
  for (const std::int64_t chapter : {1, 32, 33, 64, 65, 70}) {
    EXPECT_FALSE(HoldsSoundBook(written(chapter))) << "chapter " << chapter;
  }
}

}  // namespace
}  // namespace lumeno::book
