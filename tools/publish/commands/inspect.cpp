/*
 * Prints a report on a book: its length, program part, trailer and chapter table, then the
 * problems found. Inspect first settles whether the file is a book at all, judging a web page by
 * its decoded records and other files through ReadProgramPart and NotABook. An Inspector then
 * prints the head lines as it is built and the rest in Run. PrintChapters has to come before
 * CheckTotals, which compares the trailer with sums gathered from the chapter records. Problems
 * are collected on the way and printed by Finish; a single one makes the result 1.
 */
#include "publish/commands/inspect.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_file.h"
#include "book/record_layout.h"
#include "book/trailer_record.h"
#include "core/cp437.h"
#include "core/fault.h"
#include "core/fault_message.h"
#include "publish/chars/escaped_text.h"
#include "publish/commands/directory_scan.h"
#include "publish/files/base_dir.h"
#include "publish/files/failure.h"
#include "publish/viewers/elf_file.h"
#include "publish/viewers/pe_file.h"
#include "publish/viewers/viewer_check.h"
#include "publish/viewers/viewer_features.h"
#include "publish/viewers/web_book.h"

namespace lumeno::publish {
namespace {

using book::DirectoryRecord;
using book::kDirectoryLength;
using book::kPageLength;
using book::PageRecord;

// Limits only the lines printed: with 250 problems the heading still says 250, 100 are listed and
// the last line reads "... 150 more".
constexpr std::size_t kProblemLimit = 100;

// Code page 437 shown as its glyphs, quoted; zero bytes show as blanks.
std::string Quoted(std::string_view cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

// Pads but does not cut: a text wider than its column pushes the rest of the row to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Special chapters come first in the directory, then the numbered ones from 01. With 2 special
// codes position 2 shows the second code in quotes, position 3 shows 01 and position 12 shows 10.
// Positions start at 1, and PrintChapters passes no lower one.
std::string ItemText(std::int64_t position, const std::vector<std::string>& specials) {
  if (position <= static_cast<std::int64_t>(specials.size())) {
    return Quoted(specials[static_cast<std::size_t>(position - 1)]);
  }
  const std::int64_t n = position - static_cast<std::int64_t>(specials.size());
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Building one already prints the first lines of the report, so Inspect does it only after the
// file has passed as a book; the reports on other files print their own "file:" and "viewer:"
// lines.
class Inspector {
 public:
  // `path` is opened; `name` is how it is shown; `viewer` says what its program part is,
  // `features` what it turns on; `lengthNote` follows the length.
  Inspector(const std::string& path, const std::string& name, const std::string& viewer,
            const std::optional<build::Features>& features, std::ostream& out,
            std::string_view lengthNote = {})
      : file_(path), out_(out) {
    length_ = file_.Length();
    out_ << "file: " << EscapeControls(name) << "\n";
    out_ << "length: " << length_ << " bytes" << lengthNote << "\n";
    out_ << "viewer: " << EscapeControls(viewer) << "\n";
    out_ << "features: "
         << (features ? build::FeatureListText(*features) : "none (no features note)") << "\n";
    // Runs before the other checks, so a file cut short is named as such at the head of the
    // problem list, ahead of the errors that follow from it.
    CheckCutShort();
    if (length_ % kDirectoryLength != 0) {
      Problem("the length is not a multiple of " + std::to_string(kDirectoryLength) +
              "; the viewer rounds to the nearest record");
    }
  }

  void Run() {
    // Each way out of Run goes through Finish, without which the problems gathered so far would
    // not be printed.
    const std::int64_t trailerRecord = book::TrailerRecord(length_);
    if (trailerRecord > std::numeric_limits<std::int32_t>::max()) {
      Problem("the file is too long for 32-bit record numbers; the viewer stops with fault 6");
      return Finish();
    }
    if (trailerRecord <= 0) {
      out_ << "trailer: none\n";
      Problem("the file is too short to hold a trailer; the viewer stops with fault 63");
      return Finish();
    }
    DirectoryRecord trailer;
    file_.ReadRecord(trailerRecord, trailer.bytes());
    PrintTrailer(trailerRecord, trailer);
    PrintChapters(trailer);
    CheckTotals(trailerRecord, trailer);
    Finish();
  }

  bool HasProblems() const { return !problems_.empty(); }

 private:
  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  // A book cut short has lost its trailer; its directory still tells how long it was.
  void CheckCutShort() {
    // Asked of every file, not just of those without a sound trailer, as the last bytes of a file
    // cut short can still be read as some trailer. If the directory speaks of 10000 bytes and 9000
    // are there, the problem says that 1000 are lacking.
    const std::optional<FoundDirectory> found = FindDirectory(file_, length_);
    if (!found || found->BookLength() <= length_) return;
    const std::int64_t lacking = found->BookLength() - length_;
    Problem("the file is cut short: it lacks " + std::to_string(lacking) +
            (lacking == 1 ? " byte" : " bytes") + " of the " + std::to_string(found->BookLength()) +
            " that its chapter directory (records " + std::to_string(found->directoryBase + 1) +
            " to " + std::to_string(found->directoryBase + found->chapters) + ") describes");
  }

  // Records count from 1, so record * recordLength is the offset just past the record's last byte;
  // a record that ends exactly at the end of the file is within it.
  bool BeyondEnd(std::int64_t record, std::int64_t recordLength) const {
    return record * recordLength > length_;
  }

  void PrintTrailer(std::int64_t record, const DirectoryRecord& trailer) {
    // Record 1 starts at byte 0, and the range printed includes its last byte.
    const std::int64_t start = (record - 1) * kDirectoryLength;
    out_ << "trailer: directory record " << record << " (bytes " << start << " to "
         << start + kDirectoryLength - 1 << ")\n";
    if (BeyondEnd(record, kDirectoryLength)) {
      Problem("the trailer runs past the end of the file; its missing bytes read as zeros");
    }
    out_ << "  directoryBase       " << trailer.directoryBase() << "\n"
         << "  totalPages          " << trailer.totalPages() << "\n"
         << "  firstPageBase       " << trailer.firstPageBase() << "\n"
         << "  lastChapterCode     " << Quoted(trailer.lastChapterCode()) << "\n"
         << "  copyrightLine       " << Quoted(book::TrimSpaces(trailer.copyrightLine())) << "\n"
         << "  chapterRecordCount  " << trailer.chapterRecordCount() << "\n"
         << "  bookId              " << Quoted(trailer.bookId()) << "\n"
         << "  specialCodes        " << Quoted(book::TrimSpaces(trailer.specialCodes())) << "\n"
         << "  bookTitle           " << Quoted(book::TrimSpaces(trailer.bookTitle())) << "\n";
  }

  void PrintChapters(const DirectoryRecord& trailer) {
    const std::vector<std::string> specials = book::SpecialCodes(trailer);

    // These numbers come straight from the trailer and may be negative or huge, so the code below
    // works in 64 bits and narrows the range to records the file holds, at least in part, before
    // it reads one.
    const std::int64_t count = trailer.chapterRecordCount();
    const std::int64_t numbered = count - static_cast<std::int64_t>(specials.size());
    out_ << "chapters: " << count << " records (" << specials.size() << " special, " << numbered
         << " numbered)\n";
    // A count of 2 with 3 special codes makes numbered -1, which fits 16 bits and so falls to the
    // second branch.
    if (numbered < -32768 || numbered > 32767) {
      Problem("the numbered chapter count does not fit 16 bits; the viewer stops with fault 6");
    } else if (numbered < 0) {
      Problem("chapterRecordCount is below the number of special codes");
    }

    const std::int64_t base = trailer.directoryBase();
    // Rounded up, so a record that the end of the file cuts through still counts; PrintChapter
    // reports it.
    const std::int64_t recordsInFile = (length_ + kDirectoryLength - 1) / kDirectoryLength;
    // Chapter k has record base + k, which must be at least 1: a base of -3 puts chapters 1 to 3
    // at records -2 to 0, so first is 4.
    const std::int64_t first = std::max<std::int64_t>(1, 1 - base);
    const std::int64_t last = std::min(count, recordsInFile - base);
    if (count > 0 && first > 1) {
      Problem(std::to_string(std::min(first - 1, count)) +
              " chapter records have record numbers of 0 or less; the viewer stops with "
              "fault 63 on them");
    }
    // The max leaves out chapters already reported for low record numbers, and evens out a `last`
    // below zero. With base 98, 10 chapters and 100 records in the file, last is 2 and 8 lie
    // beyond; with base 200 and 3 chapters last is -100, yet 3 lie beyond, not 103.
    if (const std::int64_t beyond = count - std::max(last, first - 1); beyond > 0) {
      Problem(std::to_string(beyond) +
              " chapter records lie beyond the end of the file and read as zero bytes");
    }
    // Also the way out for a count of 0 or less. wholeDirectory_ then stays false, and CheckTotals
    // leaves out the comparison with the chapters.
    if (first > last) return;

    out_ << "  " << Padded("item", 8) << Padded("record", 10) << Padded("pageBase", 10)
         << Padded("pageCount", 11) << Padded("nextPageBase", 14) << Padded("code", 6) << "title\n";
    // A damaged count could ask for a row for every record of a large file; the table stops at the
    // number a chapter list can hold.
    const std::int64_t shownLast = std::min(last, first + kMaxChapterRecords - 1);
    for (std::int64_t k = first; k <= shownLast; ++k) PrintChapter(k, base + k, specials);
    if (shownLast < last) {
      out_ << "  ... " << last - shownLast << " more records not listed\n";
    }
    // The sums stand for the whole directory only when no record was passed over at either end;
    // otherwise comparing them with the trailer would report false differences.
    wholeDirectory_ = first == 1 && shownLast == count;
  }

  // The totals the viewer never reads, against the directory and the room in the file: a
  // false one misleads every other reader of the book.
  void CheckTotals(std::int64_t trailerRecord, const DirectoryRecord& trailer) {
    const std::int64_t total = trailer.totalPages();
    const std::int64_t firstPageBase = trailer.firstPageBase();
    // Page records that lie whole before the trailer.
    const std::int64_t room = (trailerRecord - 1) * kDirectoryLength / kPageLength;
    // The pages are records firstPageBase + 1 to firstPageBase + total. With room for 50 and a
    // firstPageBase of 40 a total of 10 just fits, and 11 is a problem.
    if (total < 0) {
      Problem("totalPages is " + std::to_string(total) + ", below 0");
    } else if (firstPageBase < 0 || firstPageBase + total > room) {
      Problem("totalPages is " + std::to_string(total) + " from page record " +
              std::to_string(firstPageBase + 1) + " on, but the file holds page records 1 to " +
              std::to_string(room) + " before its trailer");
    }
    if (!wholeDirectory_) return;
    if (total != directoryPages_) {
      Problem("totalPages is " + std::to_string(total) + ", but the chapters hold " +
              std::to_string(directoryPages_) + (directoryPages_ == 1 ? " page" : " pages"));
    }
    if (firstPageBase != firstChapterPageBase_) {
      Problem("firstPageBase is " + std::to_string(firstPageBase) +
              ", but the first chapter's pageBase is " + std::to_string(firstChapterPageBase_));
    }
    if (trailer.lastChapterCode() != lastChapterCode_) {
      Problem("lastChapterCode is " + Quoted(trailer.lastChapterCode()) +
              ", but the last chapter's code is " + Quoted(lastChapterCode_));
    }
  }

  void PrintChapter(std::int64_t position, std::int64_t record,
                    const std::vector<std::string>& specials) {
    DirectoryRecord chapter;
    file_.ReadRecord(record, chapter.bytes());
    const std::int64_t pageBase = chapter.pageBase();
    const std::int64_t pageCount = chapter.pageCount();
    // PrintChapters calls this with rising positions, so position 1 sets the first page base and
    // the last record read leaves its code behind. Page counts are added as they stand, even when
    // negative.
    if (position == 1) firstChapterPageBase_ = pageBase;
    directoryPages_ += pageCount;
    lastChapterCode_ = chapter.chapterCode();
    out_ << "  " << Padded(ItemText(position, specials), 8) << Padded(std::to_string(record), 10)
         << Padded(std::to_string(pageBase), 10) << Padded(std::to_string(pageCount), 11)
         << Padded(std::to_string(chapter.nextPageBase()), 14)
         << Padded(Quoted(chapter.chapterCode()), 6)
         << Quoted(book::TrimSpaces(chapter.chapterTitle())) << "\n";

    const std::string name = "chapter at position " + std::to_string(position);
    if (BeyondEnd(record, kDirectoryLength)) {
      Problem("the record of the " + name + " runs past the end of the file");
    }
    if (pageCount <= 0) {
      Problem("the " + name + " has no pages; the viewer cannot open it");
    } else if (pageCount > 32767) {
      Problem("the " + name + " has more pages than the page list can number");
    }
    // A chapter without pages has just been reported and is skipped here. Otherwise its pages are
    // records pageBase + 1 to pageBase + pageCount: the first must be at least 1, and the last
    // must end within the file.
    if (pageCount > 0 && pageBase + 1 <= 0) {
      Problem("the " + name + " has page record numbers of 0 or less");
    } else if (pageCount > 0 && BeyondEnd(pageBase + pageCount, kPageLength)) {
      Problem("pages of the " + name + " lie beyond the end of the file");
    }
    // With pageBase 40 and pageCount 5 the last page is record 45, so nextPageBase has to be 45.
    if (chapter.nextPageBase() != pageBase + pageCount) {
      Problem("the " + name + " has nextPageBase " + std::to_string(chapter.nextPageBase()) +
              ", not pageBase + pageCount");
    }
  }

  void Finish() {
    if (problems_.empty()) {
      out_ << "problems: none\n";
      return;
    }
    out_ << "problems: " << problems_.size() << "\n";
    const std::size_t shown = std::min<std::size_t>(problems_.size(), kProblemLimit);
    for (std::size_t i = 0; i < shown; ++i) out_ << "  - " << problems_[i] << "\n";
    if (shown < problems_.size()) out_ << "  ... " << problems_.size() - shown << " more\n";
  }

  book::RecordFile file_;
  std::ostream& out_;
  std::int64_t length_ = 0;
  std::vector<std::string> problems_;
  // What the chapter records add up to, when every one was read.
  bool wholeDirectory_ = false;
  std::int64_t directoryPages_ = 0;
  std::int64_t firstChapterPageBase_ = 0;
  // A string of its own, since the record it is taken from lives only as long as one call of
  // PrintChapter.
  std::string lastChapterCode_;
};

// A viewer is far smaller: this much of a file shows whether it starts with one.
constexpr std::size_t kViewerReadLimit = 64u << 20;

// What the file holds before its records, as the "viewer:" line names it.
struct ProgramPart {
  // The title of the viewer's architecture, or "none" with the reason in brackets.
  std::string text;
  std::optional<ViewerImage> viewer;  // a Lumeno viewer's
};

// Tells a viewer from other programs by letting CheckViewer throw: a Failure means there is none,
// and the text then says what the file starts with instead. That does not end the inspection,
// since NotABook may still accept the file by its trailer.
ProgramPart ReadProgramPart(const std::string& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::string start(kViewerReadLimit, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // A shorter file fills only part of the buffer; cutting it to what was read keeps the filling
  // zeros out of the checks. A file that cannot be opened gives an empty start.
  start.resize(static_cast<std::size_t>(in.gcount()));
  try {
    const ViewerImage image = CheckViewer(start, name);
    return {std::string(ArchTitle(image.arch)), image};
  } catch (const Failure& e) {
    const std::string kind = ExecutableText(start);
    // With neither an ELF nor a PE machine found, the kind alone is named and the message of the
    // Failure is not used.
    if (!ElfMachine(start) && !PeMachine(start)) {
      return {"none (the program part is " + kind + ")", std::nullopt};
    }
    const std::string message = e.what();
    // The 8 is the length of "viewer: ", so only the reason after it is kept; a message without
    // these words is shown whole.
    const std::size_t reason = message.find("viewer: ");
    return {"none (the program part is for " + kind + ": " +
                (reason == std::string::npos ? message : message.substr(reason + 8)) + ")",
            std::nullopt};
  }
}

// Why the file is no book, or nothing when it may be one: a book starts with a viewer, or
// its trailer describes a chapter directory inside it, whatever program comes first. A
// viewer with nothing behind it is none, whatever its last bytes would say as a trailer.
std::optional<std::string> NotABook(const std::string& file, const ProgramPart& program) {
  if (program.viewer && program.viewer->carriesBook) return std::nullopt;
  const book::RecordFile records(file);
  if (!program.viewer && FindSoundTrailer(records, records.Length())) return std::nullopt;
  return (program.viewer ? std::string("it is a viewer with no book behind it")
                         : "it starts with no viewer") +
         ", and no trailer describes chapters in it";
}

}  // namespace

// Returns 0 only for a book without problems; one with problems, a file that is no book and one
// that cannot be read give 1. Findings go to `out`, and `err` gets only what kept the file from
// being read.
int Inspect(const std::string& path, std::ostream& out, std::ostream& err,
            const std::filesystem::path& base) {
  const std::string file = InBase(base, path);
  // Opening a FIFO would wait for a writer, and a directory has no records.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    err << "lumeno-publish: " << EscapeControls(path) << " is not an ordinary file\n";
    return 1;
  }
  try {
    // A web book's records are read from what its page decodes to.
    if (const std::optional<WebBookRecords> web = WebBookRecords::Open(file, path)) {
      const std::string viewer = std::string(ArchTitle(Arch::kWeb)) + " (" +
                                 std::to_string(web->pageLength()) + " bytes without its book)";
      const book::RecordFile records(web->path());
      // Decoding alone does not make the page a book: unlike a viewer that carries one, it also
      // needs a sound trailer. The Inspector below opens the same path again for itself.
      if (!FindSoundTrailer(records, records.Length())) {
        out << "file: " << EscapeControls(path) << "\nviewer: " << viewer
            << "\nfeatures: " << build::FeatureListText(web->features())
            << "\nnot a Lumeno book: it is a web page whose records have no trailer that "
               "describes chapters in them\n";
        return 1;
      }
      Inspector inspector(web->path(), path, viewer, web->features(), out,
                          " of records in the page");
      inspector.Run();
      return inspector.HasProblems() ? 1 : 0;
    }
    const ProgramPart program = ReadProgramPart(file, path);
    if (const std::optional<std::string> why = NotABook(file, program)) {
      const std::optional<build::Features> features = FileFeatures(file);
      out << "file: " << EscapeControls(path) << "\nviewer: " << EscapeControls(program.text)
          << "\nfeatures: "
          << (features ? build::FeatureListText(*features) : "none (no features note)")
          << "\nnot a Lumeno book: " << EscapeControls(*why) << "\n";
      return 1;
    }
    // A viewer that carries a book has passed on carriesBook alone, so its trailer may still be
    // unsound, and the Inspector has to cope with whatever values it holds.
    Inspector inspector(file, path, program.text, FileFeatures(file), out);
    inspector.Run();
    return inspector.HasProblems() ? 1 : 0;
  } catch (const Fault& fault) {
    // Lines already sent to `out` stay there, so a report can break off in the middle before this
    // message. Only a Fault is caught; other exceptions go on to the caller.
    err << "lumeno-publish: cannot read " << EscapeControls(path) << ": "
        << FaultMessage(fault.code()) << "\n";
    return 1;
  }
}

}  // namespace lumeno::publish
