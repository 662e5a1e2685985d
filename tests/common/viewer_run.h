// Runs the whole viewer in-process on the headless backend, in a directory of its own,
// on events from a source, optionally checking the form after every event.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/book_model.h"
#include "core/input_event.h"
#include "viewer/viewer.h"

namespace lumeno::stress {

// The next event to deliver; nullopt ends the input.
using EventSource = std::function<std::optional<InputEvent>()>;

struct RunEnd {
  std::optional<int> exitCode;     // nullopt: the events ran out first
  std::vector<std::string> lines;  // CP437 text written after the form left the screen
  bool formShown = false;          // the form got as far as waiting for input
  std::uint64_t events = 0;        // events delivered
  std::string broken;              // the first broken invariant; empty when none
  std::deque<std::string> recent;  // the last events delivered, oldest first
};

// Sees the viewer before each next event is taken.
using Watch = std::function<void(const viewer::Viewer&)>;

// Runs the viewer on `dir`, which holds its book and takes its log, given `setup`. With
// `model`, the form is checked against it after every event, and the run stops at the
// first broken invariant.
RunEnd RunViewer(const std::filesystem::path& dir, const EventSource& source,
                 const BookModel* model = nullptr, const Watch& watch = {},
                 const viewer::ReaderSetup& setup = {});

// "Down", "C-M-a", "L press 12,40" and the like.
std::string Describe(const InputEvent& event);

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace lumeno::stress
