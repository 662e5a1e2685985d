// The book's features in a viewer's note: read from a viewer or a book, written into the
// copy a book is built on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/book_features.h"
#include "publish/viewers/elf_file.h"

namespace lumeno::publish {

bool IsFeaturesNote(const ElfNote& note);
// The bits of a features note's descriptor.
build::Features DecodeFeatures(std::string_view descriptor);

// Writes `features` at `offset`, where CheckViewer found the note in `viewer`. A viewer
// built before the note (no offset) takes none: asking it for some raises Failure naming
// `name`.
void WriteFeatures(std::string& viewer, std::optional<std::size_t> offset, build::Features features,
                   const std::string& name);

// The features a viewer or book file carries, read from the file's start whatever the
// book's length; nullopt for a file that is no viewer or has no features note.
std::optional<build::Features> FileFeatures(const std::string& path);

}  // namespace lumeno::publish
