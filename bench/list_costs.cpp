/*
 * Generates a book of n pages or n chapters and hands the matching viewer operation to the
 * caller's measuring function. WithListCase writes the book and enters its directory before any
 * Session exists, since the viewer is set up on ".". Reopening a chapter is measured in one
 * session that has already started, while the chapter list is measured as a whole start-up in a
 * new session. The current directory stays changed afterwards.
 */
#include "list_costs.h"

#include <memory>
#include <optional>
#include <string>

#include "book_writer/book_image.h"
#include "headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "viewer/display.h"
#include "viewer/viewer.h"

namespace lumeno::bench {
namespace {

namespace bw = book_writer;

bw::Book ListBook(ListCase listCase, int n) {
  bw::Book book;
  book.viewer = std::string(4096, '\0');
  book.bookTitle = "List figure";
  book.copyrightLine = "Generated pages";
  book.bookId = "LIST";
  // Just one dimension grows with n: for 500, ChapterList gives 500 chapters of one page and
  // OpenChapter one chapter of 500 pages.
  const int chapters = listCase == ListCase::ChapterList ? n : 1;
  const int pages = listCase == ListCase::OpenChapter ? n : 1;
  for (int c = 1; c <= chapters; ++c) {
    bw::Chapter chapter;
    chapter.title = "Chapter " + std::to_string(c);
    for (int p = 1; p <= pages; ++p) {
      chapter.pages.push_back(
          bw::Page{{"Chapter " + std::to_string(c) + ", page " + std::to_string(p)}});
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

// A viewer on the headless backend, with no input: Show runs the start-up, draws the
// form and returns when it finds no event.
struct Session {
  // The order of these fields matters: each is built from the one above it, and they are destroyed
  // in reverse.
  headless::HeadlessBackend backend;
  tk::Toolkit toolkit{backend};
  viewer::Viewer viewer{toolkit, {"."}, "."};
};

}  // namespace

std::optional<ListCase> ListCaseNamed(std::string_view name) {
  if (name == "open-chapter") return ListCase::OpenChapter;
  if (name == "chapter-list") return ListCase::ChapterList;
  return std::nullopt;
}

void WithListCase(ListCase listCase, int n, const std::filesystem::path& dir,
                  const Measure& measure) {
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  bw::WriteImage("pagoruna.EXE", bw::BuildImage(ListBook(listCase, n)));

  if (listCase == ListCase::OpenChapter) {
    Session session;
    session.toolkit.Show(session.viewer.form);
    // As the chapter list opens a chapter: open it, show its first page, draw.
    measure([] {},
            [&session] {
              viewer::OpenChapter(session.viewer.view, 1);
              viewer::ShowPage(session.viewer.view, 1);
              session.toolkit.Refresh();
            });
    return;
  }
  std::unique_ptr<Session> session;
  measure(
      [&session] {
        // Destroys the old session before the new one is built, so two never exist at once and
        // neither step falls within the measured operation.
        session.reset();
        session = std::make_unique<Session>();
      },
      [&session] { session->toolkit.Show(session->viewer.form); });
}

}  // namespace lumeno::bench
