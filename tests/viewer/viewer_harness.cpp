#include "viewer_harness.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "book_writer/book_image.h"
#include "core/program_end.h"

namespace lumeno::viewer::testing {
namespace fs = std::filesystem;

book_writer::Book MakeBook(const std::vector<lumeno::testing::ChapterPlan>& chapters) {
  using lumeno::testing::ChapterPlace;
  const lumeno::testing::BookLook look{
      .viewer = std::string(3000, 'X'),
      .title = "Fixture Book",
      .copyright = "(c) Fixture",
      .id = "FIXT",
      .chapterTitle = [](const ChapterPlace& at) { return "Chapter " + at.name; },
      .pageLines =
          [](const ChapterPlace& at, int page) {
            return std::vector<std::string>{at.name + " p" + std::to_string(page), "second line"};
          },
  };
  return lumeno::testing::BuildBook(look, chapters);
}

ViewerHarness::ViewerHarness() {
  std::string name = (fs::temp_directory_path() / "lumeno-viewer-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = name;
}

ViewerHarness::~ViewerHarness() {
  viewer.reset();
  toolkit.reset();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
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
  viewer = std::make_unique<Viewer>(*toolkit, std::vector<std::string>{dir_.string()},
                                    dir_.string(), setup);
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
