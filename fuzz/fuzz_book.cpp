// Book access on any bytes: OpenBook, then LoadChapter for the chapter list's ordinals and
// ReadPage for the pages of each, a bounded number of them. Faults are expected; each
// must be one of the table. Anything else, a crash, a hang or a sanitizer report, is a
// finding.
#include <algorithm>
#include <cstdint>
#include <variant>

#include "book/book_session.h"
#include "core/fault.h"
#include "core/fault_message.h"
#include "core/single.h"
#include "fuzz_dir.h"

namespace {

using lumeno::Fault;

// Enough to reach every kind of record, few enough that a count of 32767 stays quick.
constexpr int kOrdinals = 4;
constexpr int kPages = 4;

void RequireKnown(const Fault& fault) {
  if (lumeno::FaultMessage(fault.code()) == "Unprintable error") {
    lumeno::fuzz::Finding("a fault that the table lacks", fault.code());
  }
}

// The first and the last few of 1..count.
std::vector<int> Sample(int count, int each) {
  std::vector<int> picked;
  for (int n = 1; n <= count && n <= each; ++n) picked.push_back(n);
  for (int n = std::max(each + 1, count - each + 1); n <= count; ++n) picked.push_back(n);
  return picked;
}

void ReadChapter(lumeno::book::BookSession& session, int ordinal) {
  const lumeno::book::ChapterLoad chapter = session.LoadChapter(ordinal);
  const auto listed = static_cast<std::int16_t>(static_cast<std::uint32_t>(chapter.pageCount));
  if (chapter.pageListItems.size() != static_cast<std::size_t>(std::max<int>(0, listed))) {
    lumeno::fuzz::Finding("page list length differs from the low 16 bits of pageCount",
                          chapter.pageCount);
  }
  if (chapter.chapterTitle.size() > 54 ||
      (!chapter.chapterTitle.empty() &&
       (chapter.chapterTitle.front() == ' ' || chapter.chapterTitle.back() == ' '))) {
    lumeno::fuzz::Finding("chapter title not trimmed");
  }
  // The positions a page list of this chapter can ask for, and the one past its end.
  std::vector<int> positions = Sample(static_cast<int>(chapter.pageListItems.size()), kPages);
  positions.push_back(static_cast<int>(chapter.pageListItems.size()) + 1);
  for (const int position : positions) {
    try {
      const std::int32_t record = lumeno::AddInt32(chapter.pageBase, position);
      session.ReadPage(static_cast<float>(record));
    } catch (const Fault& fault) {
      RequireKnown(fault);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumeno::fuzz::WriteBookFile(data, size);
  try {
    auto opened = lumeno::book::OpenBook(lumeno::build::kBookFilePattern,
                                         {lumeno::fuzz::PrivateDir().string()});
    auto* book = std::get_if<lumeno::book::OpenedBook>(&opened);
    if (book == nullptr) lumeno::fuzz::Finding("the book file was not found");
    for (const std::string& item : book->chapterListItems) {
      if (item.empty() || item.size() > 5) {
        lumeno::fuzz::Finding("chapter list text", static_cast<long long>(item.size()));
      }
    }
    // Ordinal 0 is what an opening with no chapter selected reads.
    std::vector<int> ordinals{0};
    for (const int n : Sample(static_cast<int>(book->chapterListItems.size()), kOrdinals)) {
      ordinals.push_back(n);
    }
    for (const int ordinal : ordinals) {
      try {
        ReadChapter(book->session, ordinal);
      } catch (const Fault& fault) {
        RequireKnown(fault);
      }
    }
  } catch (const Fault& fault) {
    RequireKnown(fault);
  }
  return 0;
}
