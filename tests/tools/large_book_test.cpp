// Books past a gigabyte, sparse on disk: the viewer, --inspect and --extract find the same
// trailer, and a book whose program part is no Lumeno viewer is still described.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/book_session.h"
#include "book/trailer_record.h"
#include "book_writer/book_image.h"
#include "book_writer/record_encoding.h"
#include "common/test_book.h"
#include "publisher_run.h"

namespace lumeno::testing {
namespace {

using book_writer::Piece;

// Builds a book of over a gigabyte from a few encoded records placed at their byte offsets, then
// reads it through the book session and the publisher's --inspect and --extract. At pairs bytes
// with an offset, WriteBook lays out the pieces, and the tests vary only the total page count
// stored in the trailer. Directory records and the trailer are 138 bytes long, page records 1242,
// which is nine times as much. Bases count the records before a position, while the record numbers
// in reports start at 1.
Piece At(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  return {offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// 1,099,761,330 bytes: a DOS program of one page record, the directory behind it, a hole,
// three pages just before the trailer.
class GigabyteBook : public PublisherRun {
 protected:
  static constexpr std::int64_t kLength = 1'099'761'330;
  static constexpr std::int32_t kDirectoryBase = 9;
  static constexpr std::int32_t kFirstPageBase = 885'473;

  void WriteBook(std::int32_t totalPages) const {
    book_writer::Page contents;
    contents.lines = {"01  Far"};
    book_writer::Page near;
    near.lines = {"near"};
    book_writer::Page far;
    far.lines = {"far away"};
    std::vector<std::uint8_t> program(1242, 0);
    // "MZ" is the signature of a DOS executable. The rest stays zero, so --inspect can name the
    // program part but finds no viewer in it.
    program[0] = 'M';
    program[1] = 'Z';
    // The offsets must meet exactly: 9 * 138 = 1242 puts the directory right behind the program,
    // and (885473 + 3) * 1242 = 1099761192 ends the last page where the trailer begins, at kLength
    // - 138. The chapter records claim 1 and 2 pages, which matches the three pages written.
    const std::vector<Piece> pieces{
        At(0, program),
        At(kDirectoryBase * 138,
           book_writer::EncodeChapterRecord(kFirstPageBase, 1, "-C", "Contents")),
        At((kDirectoryBase + 1) * 138,
           book_writer::EncodeChapterRecord(kFirstPageBase + 1, 2, "01", "Far")),
        At(std::int64_t{kFirstPageBase} * 1242, book_writer::EncodePageRecord(contents, "-C")),
        At(std::int64_t{kFirstPageBase + 1} * 1242, book_writer::EncodePageRecord(near, "01")),
        At(std::int64_t{kFirstPageBase + 2} * 1242, book_writer::EncodePageRecord(far, "01")),
        At(kLength - 138, book_writer::EncodeTrailer({.directoryBase = kDirectoryBase,
                                                      .totalPages = totalPages,
                                                      .firstPageBase = kFirstPageBase,
                                                      .lastChapterCode = "01",
                                                      .copyrightLine = "(c) 2026 Far",
                                                      .chapterRecordCount = 2,
                                                      .bookId = "FAR1",
                                                      .specialCodes = "-C",
                                                      .bookTitle = "Far Book"})),
    };
    book_writer::WriteSparseFile(In("pagoruna.EXE"), kLength, pieces);
  }
};

TEST_F(GigabyteBook, ViewerInspectAndExtractReadTheSameTrailer) {
  static_assert(kLength > 1'100'000'000 - 300'000);
  // The trailer is the last whole record: 1099761330 / 138 = 7969285, counted from 1.
  static_assert(book::TrailerRecord(kLength) == 7'969'285);
  WriteBook(3);

  auto opened = book::OpenBook(build::kBookFilePattern, Here());
  // Must hold before std::get, which throws on any other alternative. The session below is a
  // reference into opened, so opened has to outlive it.
  ASSERT_TRUE(std::holds_alternative<book::OpenedBook>(opened));
  book::BookSession& session = std::get<book::OpenedBook>(opened).session;
  EXPECT_EQ(session.bookTitle(), "Far Book");
  EXPECT_EQ(session.LoadChapter(2).chapterTitle, "Far");
  // Record 885476 is the last page. Page numbers travel as float, which holds whole numbers
  // exactly up to 16777216, so this one is not rounded.
  EXPECT_EQ(session.ReadPage(static_cast<float>(kFirstPageBase + 3)).line(1), Stored("far away"));

  const Result inspected = Publish({"--inspect", "pagoruna.EXE"});
  EXPECT_EQ(inspected.status, 0) << inspected.out;
  EXPECT_NE(inspected.out.find("\nviewer: none (the program part is a DOS program)\n"),
            std::string::npos)
      << inspected.out;
  // The byte range counts from 0: (7969285 - 1) * 138 = 1099761192, up to the file's last byte.
  EXPECT_NE(inspected.out.find("\ntrailer: directory record 7969285 (bytes 1099761192 to "
                               "1099761329)\n"),
            std::string::npos)
      << inspected.out;
  EXPECT_NE(inspected.out.find("\nproblems: none\n"), std::string::npos) << inspected.out;

  const Result extracted = Publish({"--extract", "pagoruna.EXE", "project"});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(extracted.err, "");
  EXPECT_EQ(ReadText(In("project/book.lumeno")),
            "Lumeno book project\ntitle: Far Book\ncopyright: (c) 2026 Far\nid: FAR1\n"
            "special: \"-C\" -C.txt\nchapter: 01.txt\n");
  // The form feed on a line of its own separates the chapter's two pages. The contents page is not
  // among them; it goes to the file of its special code.
  EXPECT_EQ(ReadText(In("project/01.txt")), "Title: Far\nLayout: fixed\nnear\n\f\nfar away\n");
}

TEST_F(GigabyteBook, InspectRefusesFalseTotals) {
  // The viewer reads neither total; a reader of the records would trust them.
  WriteBook(2'147'483'647);
  // The total is the largest 32-bit signed value, so adding it to the first page's number no
  // longer fits that type.
  const Result run = Publish({"--inspect", "pagoruna.EXE"});
  EXPECT_EQ(run.status, 1);
  // Two separate checks must both report: one holds the total against the room in the file, the
  // other against the 1 + 2 pages of the chapters.
  EXPECT_NE(run.out.find("  - totalPages is 2147483647 from page record 885474 on, but the "
                         "file holds page records 1 to 885476 before its trailer\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  - totalPages is 2147483647, but the chapters hold 3 pages\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace lumeno::testing
