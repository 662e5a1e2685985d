#include "book/sound_book.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "book/book_check.h"
#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/little_endian.h"
#include "book/record_file.h"
#include "book/record_layout.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

// Every record number passes through a single-precision value, exact below this.
constexpr std::int64_t kRecordLimit = 16'777'216;
constexpr std::int64_t kLargestPageCount = 32767;
constexpr std::int64_t kBlockRecords = 32;
constexpr std::size_t kRecordBytes = directory_layout::kLength;

bool Sound(const RecordFile& file) {
  const std::int64_t length = file.Length();
  if (length % kDirectoryLength != 0) return false;
  const DirectoryRecord record = ReadTrailer(file);
  if (NoBookReason(length, record)) return false;
  const std::int64_t trailerNumber = length / kDirectoryLength;
  if (trailerNumber >= kRecordLimit) return false;
  const std::int64_t base = record.directoryBase();
  const std::int64_t chapters = record.chapterRecordCount();
  // Each special code names a chapter record of its own.
  if (chapters < static_cast<std::int64_t>(SpecialCodes(record).size())) return false;
  // Pages come after the directory and end where the trailer starts.
  const std::int64_t firstFree = (base + chapters) * kDirectoryLength;
  const std::int64_t pagesEnd = (trailerNumber - 1) * kDirectoryLength;
  // A few dozen chapter records to a read: the book's opening waits for every one.
  std::array<std::uint8_t, static_cast<std::size_t>(kBlockRecords) * kRecordBytes> block;
  for (std::int64_t k = 1; k <= chapters; k += kBlockRecords) {
    const auto count = static_cast<std::size_t>(std::min(kBlockRecords, chapters - k + 1));
    const std::span<std::uint8_t> read = std::span(block).first(count * kRecordBytes);
    file.ReadRecords(base + k, kRecordBytes, read);
    for (std::size_t at = 0; at < read.size(); at += kRecordBytes) {
      const std::span<const std::uint8_t> chapter = read.subspan(at, kRecordBytes);
      const std::int64_t pageBase = ReadInt32(chapter, directory_layout::kPageBase.offset);
      const std::int64_t pageCount = ReadInt32(chapter, directory_layout::kPageCount.offset);
      if (pageCount < 0 || pageCount > kLargestPageCount || pageBase * kPageLength < firstFree ||
          (pageBase + pageCount) * kPageLength > pagesEnd) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool HoldsSoundBook(const std::string& path) {
  try {
    return Sound(RecordFile(path));
  } catch (const Fault&) {
    return false;
  }
}

}  // namespace lumeno::book
