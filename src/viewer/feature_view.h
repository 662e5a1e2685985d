// What the menu's fuller items work on, for a book whose publisher turned them on.
#pragma once

#include <optional>
#include <string>

#include "core/book_features.h"
#include "viewer/book_view.h"
#include "viewer/find.h"

namespace lumeno::viewer {

// What the viewer is given besides the book: the features its publisher turned on, the
// folder of the reader's own state (none: nothing is kept from one run to the next), and the
// running program's own file, whose records are the book when it holds a sound one
// (whatever it is called); none, or no book in it: the book is searched for by name.
struct ReaderSetup {
  build::Features features;
  std::optional<std::string> stateFolder;
  std::optional<std::string> programFile = std::nullopt;
};

// The book view, what the viewer was given, the search of this run, and the folder that
// saved screens go to: the current one, where the error log goes too.
struct FeatureView {
  const BookView& book;
  const ReaderSetup& setup;
  FindState& find;
  const std::string& screenFolder;
};

}  // namespace lumeno::viewer
