#include "book/sound_book.h"

#include <cstdint>

#include "book/book_check.h"
#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/record_file.h"
#include "book/record_layout.h"
#include "core/fault.h"

namespace lumeno::book {
namespace {

// Every record number passes through a single-precision value, exact below this.
constexpr std::int64_t kRecordLimit = 16'777'216;
constexpr std::int64_t kLargestPageCount = 32767;

bool Sound(const RecordFile& file) {
  const std::int64_t length = file.Length();
  if (length % kDirectoryLength != 0 || NoBookReason(file)) return false;
  const std::int64_t trailerNumber = length / kDirectoryLength;
  if (trailerNumber >= kRecordLimit) return false;
  DirectoryRecord record = ReadTrailer(file);
  const std::int64_t base = record.directoryBase();
  const std::int64_t chapters = record.chapterRecordCount();
  const std::int64_t specials =
      static_cast<std::int64_t>(TrimSpaces(record.specialCodes()).size() + 1) / 2;
  if (chapters < specials) return false;
  // Pages come after the directory and end where the trailer starts.
  const std::int64_t firstFree = (base + chapters) * kDirectoryLength;
  const std::int64_t pagesEnd = (trailerNumber - 1) * kDirectoryLength;
  for (std::int64_t k = 1; k <= chapters; ++k) {
    file.ReadRecord(base + k, record.bytes());
    const std::int64_t pageBase = record.pageBase();
    const std::int64_t pageCount = record.pageCount();
    if (pageCount < 0 || pageCount > kLargestPageCount || pageBase * kPageLength < firstFree ||
        (pageBase + pageCount) * kPageLength > pagesEnd) {
      return false;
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
