/*
 * Puts one published book through three checks in turn: the inspection, a direct read of its
 * chapters and pages, and a viewer run on random events. Finding aborts the process, so a later
 * check runs only when the earlier ones passed, and code after a failed test can rely on what was
 * tested. The inspection takes the book file itself, the other two its directory.
 */
#include "book_check.h"

#include <cstdio>
#include <sstream>
#include <variant>

#include "book/book_session.h"
#include "common/book_model.h"
#include "common/program_end_check.h"
#include "common/random_events.h"
#include "common/viewer_run.h"
#include "core/fault.h"
#include "fuzz_dir.h"
#include "publish/commands/inspect.h"

namespace lumeno::fuzz {
namespace {

// Enough to cross every kind of record, few enough that each input stays quick.
constexpr std::size_t kMostPages = 2000;
constexpr int kEvents = 150;

void Inspected(const std::filesystem::path& book) {
  std::ostringstream out;
  std::ostringstream err;
  if (publish::Inspect(book.string(), out, err) != 0) {
    std::fprintf(stderr, "%s%s\n", out.str().c_str(), err.str().c_str());
    Finding("--inspect finds problems in a book the publisher wrote");
  }
}

void ReadEveryRecord(const std::filesystem::path& dir) {
  try {
    auto opened = book::OpenBook(build::kBookFilePattern, {dir.string()});
    auto* book = std::get_if<book::OpenedBook>(&opened);
    if (book == nullptr) Finding("the published book was not found");
    std::size_t pages = 0;
    for (std::size_t ordinal = 1; ordinal <= book->chapterListItems.size(); ++ordinal) {
      const book::ChapterLoad chapter = book->session.LoadChapter(static_cast<int>(ordinal));
      // Page records are numbered from 1 past the chapter's base: with a pageBase of 10 the first
      // page is record 11. The page count runs across the whole book, so once it reaches
      // kMostPages the remaining chapters are still loaded but none of their pages are read.
      for (std::size_t p = 1; p <= chapter.pageListItems.size() && pages < kMostPages; ++p) {
        book->session.ReadPage(static_cast<float>(chapter.pageBase + static_cast<int>(p)));
        ++pages;
      }
    }
  } catch (const Fault& fault) {
    Finding("a fault on a published book's own records", fault.code());
  }
}

void View(const std::filesystem::path& dir, std::uint64_t seed) {
  const stress::BookModel model(stress::ReadFileBytes(dir / "pagoruna.EXE"));
  stress::RandomEvents events(seed);
  int left = kEvents;
  const stress::RunEnd end = stress::RunViewer(
      dir,
      [&]() -> std::optional<InputEvent> {
        // Hands out exactly kEvents events; every call after that reports the end of input.
        if (left-- <= 0) return std::nullopt;
        return events.Next();
      },
      &model);
  // Tested before the exit code, so that a broken invariant counts even in a run that never
  // exited.
  if (!end.broken.empty()) {
    std::fprintf(stderr, "%s\n", end.broken.c_str());
    Finding("a broken form invariant on a published book");
  }
  // Without an exit code there is no ending to judge, and the run passes.
  if (!end.exitCode) return;
  auto read = stress::ReadEnding(end.lines, *end.exitCode);
  const auto* ending = std::get_if<stress::Ending>(&read);
  if (ending == nullptr || ending->exitCode != 0 || ending->fault) {
    for (const std::string& line : end.lines) std::fprintf(stderr, "  %s\n", line.c_str());
    Finding("the viewer on a published book ended other than through its exit box");
  }
}

}  // namespace

void CheckPublishedBook(const std::filesystem::path& dir, std::uint64_t seed) {
  Inspected(dir / "pagoruna.EXE");
  ReadEveryRecord(dir);
  View(dir, seed);
}

}  // namespace lumeno::fuzz
