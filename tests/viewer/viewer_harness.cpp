/*
 * Starts the viewer on a directory of its own and turns what it leaves behind into values that
 * tests can compare. A book must be written before Run, which builds a new toolkit and viewer on
 * the shared backend. The controls stay readable until the next Run.
 */
#include "viewer_harness.h"

#include "book_writer/book_image.h"
#include "core/program_end.h"

namespace lumeno::viewer::testing {

ViewerHarness::ViewerHarness() : dir_("lumeno-viewer") {}

ViewerHarness::~ViewerHarness() {
  // The viewer was built on the toolkit, so it has to go first.
  viewer.reset();
  toolkit.reset();
}

void ViewerHarness::WriteBook(const book_writer::Book& book) {
  WriteBytes(book_writer::BuildImage(book));
}

void ViewerHarness::WriteBytes(const std::vector<std::uint8_t>& bytes) {
  book_writer::WriteImage(dir_.In("pagoruna.EXE"), bytes);
}

std::optional<int> ViewerHarness::Run() {
  // Assigning the new toolkit destroys the old one, which an earlier viewer would still refer to.
  viewer.reset();
  toolkit = std::make_unique<tk::Toolkit>(backend);
  viewer = std::make_unique<Viewer>(*toolkit, dir_.Here(), dir_.path().string(), setup);
  try {
    toolkit->Show(viewer->form);
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return std::nullopt;
}

std::string ViewerHarness::PageLine(int n) const {
  // Captions can be padded with blanks or NUL characters, and neither counts as text.
  std::string line = controls().PageLine(n).caption();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
  return line;
}

void PrintTo(Focus focus, std::ostream* out) {
  // The order must match the enumerators of Focus, whose value is the index.
  constexpr const char* kNames[] = {"nothing", "the page list", "the chapter list",
                                    "another control"};
  *out << kNames[static_cast<int>(focus)];
}

Focus ViewerHarness::Focused() const {
  const tk::Control* focus = viewer->form.focus();
  if (focus == nullptr) return Focus::Nothing;
  if (focus == &controls().pageList) return Focus::PageList;
  if (focus == &controls().chapterList) return Focus::ChapterList;
  return Focus::Elsewhere;
}

std::string ViewerHarness::LogText() const {
  return lumeno::testing::ReadText(dir_.In("LUMENO.ERR"));
}

}  // namespace lumeno::viewer::testing
