// The two list fillings that grow with the book, run in process on the headless backend.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace lumeno::bench {

enum class ListCase {
  OpenChapter,  // reopening a chapter of n pages: n entries out of the page list, n in
  ChapterList,  // the start-up of a book of n chapters, which fills the chapter list
};

std::optional<ListCase> ListCaseNamed(std::string_view name);

// Called with the operation to time or count and what must run before each time it runs.
using Measure = std::function<void(const std::function<void()>& prepare,
                                   const std::function<void()>& operation)>;

// Writes the book for `listCase` with `n` entries into `dir`, makes it the current
// directory, sets up a viewer there and hands the operation to `measure`.
void WithListCase(ListCase listCase, int n, const std::filesystem::path& dir,
                  const Measure& measure);

}  // namespace lumeno::bench
