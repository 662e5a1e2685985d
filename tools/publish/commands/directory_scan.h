// Finding a book's chapter directory without its trailer, as in a file cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/directory_record.h"
#include "book/record_file.h"
#include "book_writer/book.h"

namespace lumeno::publish {

struct FoundDirectory {
  std::int64_t directoryBase = 0;  // the record before the first chapter record
  std::int64_t chapters = 0;
  std::int64_t pagesEnd = 0;  // the last page record the chapters name
  // The length of the whole book: its pages, then the trailer.
  std::int64_t BookLength() const;
};

// The trailer where the viewer finds it (book::TrailerRecord), when it lies whole in the
// file and describes a chapter directory before it: from one chapter record to as many as
// a chapter list holds, from directoryBase + 1 on. Nothing otherwise.
struct SoundTrailer {
  std::int64_t record = 0;
  book::DirectoryRecord trailer;
};
std::optional<SoundTrailer> FindSoundTrailer(const book::RecordFile& file, std::int64_t length);

// The special codes of `trailer` as the viewer cuts them: every two characters of the
// trimmed field, blanks inside included (code page 437).
std::vector<std::string> SpecialCodes(const book::DirectoryRecord& trailer);

// The most chapter records a chapter list holds: the numbered chapters and the special ones.
inline constexpr std::int64_t kMaxChapterRecords =
    book_writer::kMaxNumberedChapters + book_writer::kMaxSpecialCodes;

// The first run of records laid out as chapter records (zero bytes and blanks in the fields
// only the trailer uses, each chapter's pages starting where the one before ends), searched
// from the start of the file on. Nothing when there is none.
std::optional<FoundDirectory> FindDirectory(const book::RecordFile& file, std::int64_t length);

}  // namespace lumeno::publish
