/*
 * Opens a book from its trailer record, builds its chapter list, and then reads chapters and pages
 * on demand. OpenBook searches directories for the file and hands the name to BookOpener, which
 * OpenBookFile calls directly. LoadChapter finds a chapter's record from the directory base taken
 * from the trailer and leaves a page channel open; ReadPage needs that channel. One record buffer
 * holds first the trailer, then the chapter loaded last.
 */
#include "book/book_session.h"

#include <limits>

#include "book/directory_search.h"
#include "book/trailer_record.h"
#include "core/fault.h"
#include "core/single.h"

namespace lumeno::book {
namespace {

// "01".."09", then the plain digits (n counts from 1).
std::string TwoDigitText(int n) {
  // From 100 on, the digit arithmetic below would fail: 100 / 10 is 10, and '0' + 10 is ':'.
  if (n >= 100) return std::to_string(n);
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

// Fills a session from the trailer; the only code that writes its book values.
struct BookOpener {
  static OpenedBook Open(std::string name) {
    OpenedBook opened;
    BookSession& session = opened.session;
    session.bookFileName_ = std::move(name);

    float runningCount = 0;
    {
      RecordFile file(session.bookFileName_);
      // A book past 2^31 records has a trailer no 32-bit record number can name.
      const std::int64_t trailerRecord = TrailerRecord(file.Length());
      if (trailerRecord > std::numeric_limits<std::int32_t>::max()) {
        throw Fault(fault_code::kOverflow);
      }
      file.ReadRecord(trailerRecord, session.currentChapter_.bytes());
      const DirectoryRecord& trailer = session.currentChapter_;
      session.copyrightLine_ = TrimSpaces(trailer.copyrightLine());
      session.bookTitle_ = TrimSpaces(trailer.bookTitle());
      session.bookId_ = TrimSpaces(trailer.bookId());
      session.directoryBase_ = static_cast<float>(trailer.directoryBase());
      runningCount = static_cast<float>(trailer.chapterRecordCount());
    }  // no file of the book stays open

    // The trailer's count includes the special codes, which come first in the list: a count of 14
    // with 2 codes leaves "01" to "12". This must run before LoadChapter overwrites the trailer in
    // `currentChapter_`.
    for (std::string& code : SpecialCodes(session.currentChapter_)) {
      opened.chapterListItems.push_back(std::move(code));
      runningCount -= 1;
    }
    session.numberedChapterCount_ = runningCount;

    const std::int16_t numbered = RoundToInt16(runningCount);
    // Room for them all at once: a list grown one by one moves its entries each time.
    if (numbered > 0) {
      opened.chapterListItems.reserve(opened.chapterListItems.size() +
                                      static_cast<std::size_t>(numbered));
    }
    for (int n = 1; n <= numbered; ++n) opened.chapterListItems.push_back(TwoDigitText(n));
    return opened;
  }
};

ChapterLoad BookSession::LoadChapter(int ordinal) {
  // Dropped before anything can fail, so after a failed load ReadPage raises a fault instead of
  // reading through the previous chapter's channel.
  pageChannel_.reset();
  RecordFile file(bookFileName_);
  const std::int32_t record = RoundToInt32(directoryBase_ + static_cast<float>(ordinal));
  file.ReadRecord(record, currentChapter_.bytes());

  ChapterLoad load;
  load.pageBase = currentChapter_.pageBase();
  load.pageCount = currentChapter_.pageCount();
  load.chapterTitle = TrimSpaces(currentChapter_.chapterTitle());

  // The list length is cut to 16 bits but the padding follows the full count: 65,540 pages list as
  // "001" to "004".
  const int count = ListedPageCount(load.pageCount);
  load.pageListItems.reserve(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) load.pageListItems.push_back(PageListText(n, load.pageCount));

  file.Close();
  pageChannel_.emplace(bookFileName_);
  return load;
}

// The reference is to the session's one page buffer, which the next call overwrites.
const PageRecord& BookSession::ReadPage(float record) {
  const std::int32_t number = RoundToInt32(record);
  if (!pageChannel_ || !pageChannel_->IsOpen()) throw Fault(fault_code::kIllegalFunctionCall);
  pageChannel_->ReadRecord(number, currentPage_.bytes());
  return currentPage_;
}

void BookSession::CloseFiles() {
  pageChannel_.reset();
}

std::string BookMissing::Text(std::string_view namePattern) {
  std::string text(namePattern);
  text += " Missing\rYou must run program\rIn the same Directory";
  return text;
}

std::variant<OpenedBook, BookMissing> OpenBook(std::string_view namePattern,
                                               const std::vector<std::string>& directories) {
  for (std::size_t i = 0; i < directories.size(); ++i) {
    const std::string& directory = directories[i];
    std::optional<std::string> name;
    if (i == 0) {
      name = FindBookFile(namePattern, directory);
    } else {
      try {
        name = FindBookFile(namePattern, directory);
      } catch (const Fault&) {
        // A fault while searching a later directory only skips it; one in the first directory
        // reaches the caller. Once a name is found, a fault in opening it also reaches the caller,
        // and no further directory is tried.
        continue;
      }
    }
    if (!name) continue;
    return BookOpener::Open(directory == "." ? std::move(*name) : directory + "/" + *name);
  }
  return BookMissing{};
}

OpenedBook OpenBookFile(std::string path) {
  return BookOpener::Open(std::move(path));
}

// Counts whose low 16 bits are negative as a signed number list nothing: 40,000 becomes -25,536
// and gives 0, while 65,541 gives 5.
int ListedPageCount(std::int32_t pageCount) {
  // The page list counts with 16 bits.
  const auto count = static_cast<std::int16_t>(static_cast<std::uint32_t>(pageCount) & 0xFFFFu);
  return count > 0 ? count : 0;
}

std::string PageListText(int n, std::int32_t pageCount) {
  // A chapter of more than 99 pages pads to three digits.
  std::string text = TwoDigitText(n);
  if (pageCount > 99 && n < 100) text.insert(0, 1, '0');
  return text;
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks ends here, so the search from the back below always finds a
  // character.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SpecialCodes(const DirectoryRecord& trailer) {
  constexpr std::size_t kCodeWidth = directory_layout::kChapterCode.width;
  const std::string_view field = TrimSpaces(trailer.specialCodes());
  std::vector<std::string> codes;
  // Codes are cut at fixed steps from the first nonblank character. Trimming may leave the last
  // one shorter than `kCodeWidth`, and a blank field gives no codes.
  for (std::size_t p = 0; p < field.size(); p += kCodeWidth) {
    codes.emplace_back(field.substr(p, kCodeWidth));
  }
  return codes;
}

}  // namespace lumeno::book
