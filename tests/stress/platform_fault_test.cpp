// The book file changed under the running viewer: deleted, cut short or replaced. The
// open page channel goes on reading what it opened; the next chapter opening reopens the
// file by name and meets whatever is there now. Either way: a known fault (one with a
// message of its own) in the chapter-opening trap, or zero bytes where records are
// missing, and no crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "book_writer/book_image.h"
#include "common/program_end_check.h"
#include "common/viewer_run.h"
#include "common/work_dir.h"
#include "fixture_books.h"

namespace lumeno::stress {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPageLength = 1242;

struct Change {
  const char* name;
  std::function<void(const fs::path& book)> apply;
  const char* secondPage;  // line 1 after Down, the change made: "" for zero bytes
  int faultOnOpening;      // the fault that opening chapter 2 reports, 0 for none
  const char* openedPage;  // with no fault: line 1 of chapter 2's first page
};

std::string FirstLine(const viewer::Viewer& viewer) {
  std::string line = viewer.controls.PageLine(1).caption();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
  return line;
}

const book_writer::Book kBook = FixtureBook({3, 2, 2});

void ReplaceWithOtherBook(const fs::path& book) {
  book_writer::Book other = kBook;
  other.chapters[1].pages[0].lines[0] = "other 02 p1";
  const fs::path next = book.parent_path() / "next";
  book_writer::WriteImage(next.string(), book_writer::BuildImage(other));
  fs::rename(next, book);  // as an editor or a copy tool replaces a file
}

const Change kChanges[] = {
    {"deleted", [](const fs::path& b) { fs::remove(b); }, "01 p2", 53, ""},
    {"cut to nothing", [](const fs::path& b) { fs::resize_file(b, 0); }, "", 381, ""},
    // The directory lies before the pages: chapter 2 still opens, on pages of zero bytes.
    {"cut after its first page",
     [](const fs::path& b) {
       const auto layout = book_writer::ComputeLayout(kBook);
       fs::resize_file(b, static_cast<std::uintmax_t>(layout.PageOffset(1, 2)));
     },
     "", 0, ""},
    {"replaced by another book", ReplaceWithOtherBook, "01 p2", 0, "other 02 p1"},
    {"replaced by a directory",
     [](const fs::path& b) {
       fs::remove(b);
       fs::create_directory(b);
     },
     "01 p2", 75, ""},
};

TEST(PlatformFaults, ABookChangedWhileOpenGivesKnownFaultsInTheChapterTrap) {
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    const testing::WorkDir dir("lumeno-stress");
    WriteBook(dir.path(), book_writer::BuildImage(kBook));
    // Start-up, then the change, then the next page, then chapter 2 opened.
    const std::vector<InputEvent> keys{KeyOf(Key::Down), KeyOf(Key::Left), KeyOf(Key::Enter)};
    std::size_t next = 0;
    std::vector<std::string> pages;
    const RunEnd end = RunViewer(
        dir.path(),
        [&]() -> std::optional<InputEvent> {
          if (next == 0) change.apply(dir.path() / "pagoruna.EXE");
          if (next >= keys.size()) return std::nullopt;
          return keys[next++];
        },
        nullptr, [&](const viewer::Viewer& viewer) { pages.push_back(FirstLine(viewer)); });

    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], "01 p1");
    EXPECT_EQ(pages[1], change.secondPage);
    if (change.faultOnOpening == 0) {
      EXPECT_EQ(end.exitCode, std::nullopt);
      EXPECT_EQ(pages.back(), change.openedPage);
      continue;
    }
    ASSERT_EQ(end.exitCode, std::optional<int>(0));
    auto read = ReadEnding(end.lines, 0);
    ASSERT_TRUE(std::holds_alternative<Ending>(read)) << std::get<std::string>(read);
    const Ending& ending = std::get<Ending>(read);
    ASSERT_TRUE(ending.fault);
    EXPECT_EQ(ending.fault->code, change.faultOnOpening);
    EXPECT_EQ(ending.fault->line, 1000);
  }
}

// A pipe in the book's place: reopening it by name must not wait for a writer that never
// comes. Run in a child with an alarm, so that a hang fails instead of stopping the tests.
TEST(PlatformFaults, ABookReplacedByAPipeEndsInsteadOfWaiting) {
  const testing::WorkDir dir("lumeno-stress");
  WriteBook(dir.path(), book_writer::BuildImage(kBook));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(5);
    std::size_t next = 0;
    const std::vector<InputEvent> keys{KeyOf(Key::Left), KeyOf(Key::Enter)};
    const RunEnd end = RunViewer(dir.path(), [&]() -> std::optional<InputEvent> {
      if (next == 0) {
        fs::remove(dir.path() / "pagoruna.EXE");
        ::mkfifo((dir.path() / "pagoruna.EXE").c_str(), 0644);
      }
      if (next >= keys.size()) return std::nullopt;
      return keys[next++];
    });
    ::_exit(end.exitCode.value_or(99));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);  // the report, from the chapter-opening trap
}

}  // namespace
}  // namespace lumeno::stress
