// Runs the viewer in-process on the headless backend, on a directory of its own that
// holds its book and its log.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "book_writer/book.h"
#include "common/test_book.h"
#include "common/work_dir.h"
#include "headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"

namespace lumeno::viewer::testing {

using ChapterPlan = lumeno::testing::ChapterPlan;

// Which control has the focus, by its role.
enum class Focus { Nothing, PageList, ChapterList, Elsewhere };
void PrintTo(Focus focus, std::ostream* out);

// Fixture books come in the tests' default look: line 1 of every page reads "<name> p<n>",
// so the screen tells which page it shows.
using lumeno::testing::BuildBook;

class ViewerHarness {
 public:
  ViewerHarness();
  ~ViewerHarness();
  ViewerHarness(const ViewerHarness&) = delete;
  ViewerHarness& operator=(const ViewerHarness&) = delete;

  const std::filesystem::path& dir() const { return dir_.path(); }
  // Writes the book as the file the viewer looks for.
  void WriteBook(const book_writer::Book& book);
  void WriteBytes(const std::vector<std::uint8_t>& bytes);

  // Starts the viewer on the events queued in `backend`. Returns the exit code if the
  // program ended, nullopt if the events ran out first (the viewer is then still there).
  std::optional<int> Run();
  std::optional<int> Run(std::string_view keys) {
    backend.PushKeys(keys);
    return Run();
  }

  // Line `n` of the page on screen, trailing blanks removed.
  std::string PageLine(int n = 1) const;
  Focus Focused() const;
  ViewerControls& controls() const { return viewer->controls; }
  std::string Row(int row) const { return backend.Row(row); }
  std::string LogText() const;

  headless::HeadlessBackend backend;
  ReaderSetup setup;  // what the next Run gives the viewer
  std::unique_ptr<tk::Toolkit> toolkit;
  std::unique_ptr<Viewer> viewer;

 private:
  lumeno::testing::WorkDir dir_;
};

}  // namespace lumeno::viewer::testing
