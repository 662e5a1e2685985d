// lumeno-bench-tool: the in-process half of the benchmarks. The runner script calls it to
// prepare books and texts, to compute repaint floors and to time the list fillings.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "book_pages.h"
#include "book_writer/book_image.h"
#include "core/book_features.h"
#include "list_costs.h"
#include "publish/viewers/viewer_check.h"
#include "publish/viewers/viewer_features.h"
#include "viewer_floors.h"

#if LUMENO_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace lumeno::bench;

constexpr const char* kUsage =
    "usage: lumeno-bench-tool text OUT.txt            (in a book's directory)\n"
    "       lumeno-bench-tool books PAGES VIEWER SMALL LARGEST [FEATURES] (in a book's\n"
    "                                                 directory; FEATURES as --enable takes)\n"
    "       lumeno-bench-tool floor TURNS             (in a book's directory)\n"
    "       lumeno-bench-tool first-frame-floor       (in a book's directory)\n"
    "       lumeno-bench-tool lists-time DIR REPEATS N...\n"
    "       lumeno-bench-tool lists-instr DIR CASE N  (under callgrind --collect-atstart=no)\n";

// Binary mode keeps the viewer's bytes unaltered. A path that cannot be opened throws, which main
// turns into exit code 1.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int Text(const std::string& out) {
  std::ofstream file(out, std::ios::binary);
  WriteText(ReadAllPages(), file);
  return file ? 0 : 1;
}

// The small book and the largest one, both starting with the same `count` pages, on the
// viewer with `features` turned on as the publisher turns them on.
int Books(int count, const std::string& viewerPath, const std::string& small,
          const std::string& largest, const std::string& features) {
  std::vector<lumeno::book_writer::Page> pages = ReadAllPages();
  // Checked before the resize, which would otherwise pad a short book with empty pages. A negative
  // count becomes a huge unsigned number here and is refused as well.
  if (pages.size() < static_cast<std::size_t>(count)) throw std::runtime_error("book too short");
  pages.resize(static_cast<std::size_t>(count));
  std::string viewer = ReadFile(viewerPath);
  std::string unknown;
  const auto enabled = lumeno::build::ParseFeatureList(features, unknown);
  if (!enabled) throw std::runtime_error("no feature is called \"" + unknown + "\"");
  // Both books are built from this one string, so the features go in before the first of them is
  // made.
  lumeno::publish::WriteFeatures(viewer,
                                 lumeno::publish::CheckViewer(viewer, viewerPath).featuresOffset,
                                 *enabled, viewerPath);
  const std::vector<std::uint8_t> image = lumeno::book_writer::BuildImage(SmallBook(viewer, pages));
  lumeno::book_writer::WriteImage(small, image);
  const std::int64_t length = WriteLargestBook(largest, viewer, pages);
  // A book is the viewer itself: it must stay executable.
  for (const std::string& path : {small, largest}) {
    // Adding keeps the read and write bits; without that option the call would replace the whole
    // mode with these three execute bits.
    fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  // Each line holds the whole length, then the length less the viewer: an image of 5000 bytes on a
  // viewer of 4096 prints "small 5000 904".
  std::printf("small %zu %zu\nlargest %lld %lld\n", image.size(), image.size() - viewer.size(),
              static_cast<long long>(length),
              static_cast<long long>(length) - static_cast<long long>(viewer.size()));
  return 0;
}

int Floor(int turns) {
  // PageTurnFloors queues one Down key per turn and compares each recorded screen with the one
  // before, so the lines come out in turn order.
  for (const std::size_t bytes : PageTurnFloors(turns)) std::printf("%zu\n", bytes);
  return 0;
}

// The steady clock does not jump when the system time is set, and the floating-point duration
// keeps fractions of a millisecond.
double Milliseconds(const std::function<void()>& operation) {
  const auto start = std::chrono::steady_clock::now();
  operation();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Median wall time of each case at each size.
int ListsTime(const fs::path& dir, int repeats, const std::vector<int>& sizes) {
  for (const char* name : {"open-chapter", "chapter-list"}) {
    for (const int n : sizes) {
      std::vector<double> times;
      // WithListCase changes the current directory, so `dir` must be absolute: a relative one
      // would nest each case inside the one before. Every case and size has its own subdirectory,
      // such as open-chapter-100.
      WithListCase(*ListCaseNamed(name), n, dir / (std::string(name) + "-" + std::to_string(n)),
                   [&](const std::function<void()>& prepare, const std::function<void()>& run) {
                     for (int i = 0; i < repeats; ++i) {
                       // Stays outside the clock, and runs before every repeat because the
                       // chapter-list case needs a fresh viewer each time.
                       prepare();
                       times.push_back(Milliseconds(run));
                     }
                   });
      std::sort(times.begin(), times.end());
      // The middle of the sorted times: index 2 of 5 repeats, and also index 2 of 4, the upper of
      // the two middle ones. This needs at least one repeat.
      std::printf("%s %d %.3f\n", name, n, times[times.size() / 2]);
    }
  }
  return 0;
}

// One run of the operation with callgrind collecting; the rest of the process is not counted.
int ListsInstr(const fs::path& dir, const std::string& name, int n) {
  const auto listCase = ListCaseNamed(name);
  if (!listCase) throw std::runtime_error("unknown case " + name);
  WithListCase(*listCase, n, dir / (name + "-" + std::to_string(n)),
               [](const std::function<void()>& prepare, const std::function<void()>& run) {
                 prepare();
#if LUMENO_HAVE_CALLGRIND
                 // With --collect-atstart=no collection is still off here, so this toggle turns it
                 // on and the one after the run turns it off. Started with collection on, the pair
                 // would leave out just the operation.
                 CALLGRIND_TOGGLE_COLLECT;
#endif
                 run();
#if LUMENO_HAVE_CALLGRIND
                 CALLGRIND_TOGGLE_COLLECT;
#endif
               });
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  // Text that does not start with a number makes stoi throw, which ends in main as exit code 1
  // rather than the usage text.
  const auto number = [&](std::size_t i) { return std::stoi(args.at(i)); };
  if (command == "text" && args.size() == 2) return Text(args[1]);
  if (command == "books" && (args.size() == 5 || args.size() == 6)) {
    return Books(number(1), args[2], args[3], args[4], args.size() == 6 ? args[5] : "none");
  }
  if (command == "floor" && args.size() == 2) return Floor(number(1));
  if (command == "first-frame-floor" && args.size() == 1) {
    std::printf("%zu\n", FirstFrameFloorOfBook());
    return 0;
  }
  if (command == "lists-time" && args.size() >= 4) {
    std::vector<int> sizes;
    for (std::size_t i = 3; i < args.size(); ++i) sizes.push_back(number(i));
    return ListsTime(fs::absolute(args[1]), number(2), sizes);
  }
  if (command == "lists-instr" && args.size() == 4) {
    return ListsInstr(fs::absolute(args[1]), args[2], number(3));
  }
  // A known command with the wrong number of arguments ends here too. Exit code 2 tells this apart
  // from the 1 of a failed run.
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumeno-bench-tool: %s\n", e.what());
    return 1;
  }
}
