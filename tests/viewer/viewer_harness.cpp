#include "viewer_harness.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "book_writer/book_image.h"
#include "core/program_end.h"

namespace lumeno::viewer::testing {
namespace fs = std::filesystem;

book_writer::Book MakeBook(const std::vector<ChapterSpec>& chapters) {
  book_writer::Book book;
  book.viewer = std::string(3000, 'X');
  book.bookTitle = "Fixture Book";
  book.copyrightLine = "(c) Fixture";
  book.bookId = "FIXT";
  int numbered = 0;
  for (const ChapterSpec& wanted : chapters) {
    book_writer::Chapter chapter;
    std::string name = wanted.code;
    if (name.empty()) {
      name = book_writer::NumberedCode(++numbered);
    } else {
      book.specialCodes.push_back(wanted.code);
    }
    chapter.title = wanted.title.empty() ? "Chapter " + name : wanted.title;
    for (int p = 1; p <= wanted.pages; ++p) {
      chapter.pages.push_back(book_writer::Page{{name + " p" + std::to_string(p), "second line"}});
    }
    book.chapters.push_back(std::move(chapter));
  }
  return book;
}

ViewerHarness::ViewerHarness() : previous_(fs::current_path()) {
  static int counter = 0;
  dir_ = fs::temp_directory_path() /
         ("lumeno-viewer-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::current_path(dir_);
}

ViewerHarness::~ViewerHarness() {
  viewer.reset();
  toolkit.reset();
  fs::current_path(previous_);
  fs::remove_all(dir_);
}

void ViewerHarness::WriteBook(const book_writer::Book& book) {
  WriteBytes(book_writer::BuildImage(book));
}

void ViewerHarness::WriteBytes(const std::vector<std::uint8_t>& bytes) {
  book_writer::WriteImage((dir_ / "pagoruna.EXE").string(), bytes);
}

std::optional<int> ViewerHarness::Run() {
  viewer.reset();
  toolkit = std::make_unique<tk::Toolkit>(backend);
  viewer = std::make_unique<Viewer>(*toolkit);
  try {
    toolkit->Show(viewer->form);
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

std::string ViewerHarness::PageLine(int n) const {
  std::string line = controls().PageLine(n).caption();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
  return line;
}

std::string ViewerHarness::Focus() const {
  const tk::Control* focus = viewer->form.focus();
  return focus == nullptr ? "" : focus->name();
}

std::string ViewerHarness::LogText() const {
  std::ifstream in(dir_ / "LUMENO.ERR", std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace lumeno::viewer::testing
