/*
 * Reads a book's directory straight from its fixed-length records, numbered from 1.
 * FindSoundTrailer judges the trailer by its own fields, while FindDirectory needs no trailer: it
 * tests record after record with LooksLikeChapter and then follows the chain of page numbers from
 * the first match. BookLength turns the end of that chain into the length the whole file should
 * have.
 */
#include "publish/commands/directory_scan.h"

#include <algorithm>

#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_layout.h"
#include "book/trailer_record.h"

namespace lumeno::publish {
namespace {

namespace directory = book::directory_layout;
using book::kDirectoryLength;
using book::kPageLength;

// Viewers are far smaller; a directory is looked for no further in than this.
constexpr std::int64_t kSearchRecords = 500'000;

// Pages and directory records share one file counted from byte 0, so the last test compares the
// offset of the first page with the offset just past record `number`.
bool LooksLikeChapter(const book::DirectoryRecord& record, std::int64_t number) {
  // The fields only the trailer uses: zero bytes for the count and the reserved field,
  // blanks for the texts.
  const auto bytes = record.bytes();
  const auto zeros =
      bytes.subspan(directory::kChapterRecordCount.offset,
                    directory::kReserved.end() - directory::kChapterRecordCount.offset);
  if (!std::all_of(zeros.begin(), zeros.end(), [](std::uint8_t b) { return b == 0; })) {
    return false;
  }
  const auto blanks = bytes.subspan(directory::kBookId.offset);
  if (!std::all_of(blanks.begin(), blanks.end(), [](std::uint8_t b) { return b == ' '; })) {
    return false;
  }
  // With pageBase 60 and pageCount 5 the chapter holds page records 61 to 65, and nextPageBase
  // must be 65.
  const std::int64_t pageCount = record.pageCount();
  const std::int64_t pageBase = record.pageBase();
  // The pages follow the directory record.
  return pageCount >= 1 && pageCount <= 32767 && record.nextPageBase() == pageBase + pageCount &&
         pageBase * kPageLength >= number * kDirectoryLength;
}

}  // namespace

std::optional<SoundTrailer> FindSoundTrailer(const book::RecordFile& file, std::int64_t length) {
  SoundTrailer found;
  found.record = book::TrailerRecord(length);
  if (found.record <= 0 || found.record * kDirectoryLength > length) return std::nullopt;
  file.ReadRecord(found.record, found.trailer.bytes());
  // Both numbers come from the file and may hold anything. The last chapter record, base + count,
  // has to come before the trailer itself.
  const std::int64_t base = found.trailer.directoryBase();
  const std::int64_t count = found.trailer.chapterRecordCount();
  if (base < 0 || count < 1 || count > kMaxChapterRecords || base + count >= found.record) {
    return std::nullopt;
  }
  return found;
}

std::vector<std::string> SpecialCodes(const book::DirectoryRecord& trailer) {
  std::vector<std::string> codes;
  const std::string_view field = book::TrimSpaces(trailer.specialCodes());
  // A field of odd length ends in a shorter code: "P1P" gives "P1" and "P".
  for (std::size_t p = 0; p < field.size(); p += directory::kChapterCode.width) {
    codes.emplace_back(field.substr(p, directory::kChapterCode.width));
  }
  return codes;
}

std::int64_t FoundDirectory::BookLength() const {
  return pagesEnd * kPageLength + kDirectoryLength;
}

std::optional<FoundDirectory> FindDirectory(const book::RecordFile& file, std::int64_t length) {
  const std::int64_t records = std::min(length / kDirectoryLength, kSearchRecords);
  book::DirectoryRecord record;
  for (std::int64_t first = 1; first <= records; ++first) {
    file.ReadRecord(first, record.bytes());
    if (!LooksLikeChapter(record, first)) continue;
    // The first page, where the file still holds it, carries this format's code V.
    if ((record.pageBase() + 1) * kPageLength <= length) {
      // Where the first page lies past the end there is nothing to check, and the layout of the
      // record alone decides.
      book::PageRecord page;
      file.ReadRecord(record.pageBase() + 1, page.bytes());
      if (page.codeV() != 2.0f) continue;
    }
    // After pageBase 60 with 5 pages only a record with pageBase 65 goes on; the first that does
    // not fit ends the run.
    FoundDirectory found{first - 1, 1, record.nextPageBase()};
    for (std::int64_t next = first + 1; next * kDirectoryLength <= length; ++next) {
      file.ReadRecord(next, record.bytes());
      if (!LooksLikeChapter(record, next) || record.pageBase() != found.pagesEnd) break;
      ++found.chapters;
      found.pagesEnd = record.nextPageBase();
    }
    return found;
  }
  return std::nullopt;
}

}  // namespace lumeno::publish
