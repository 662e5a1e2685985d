// The files the viewer keeps for its reader, outside the book: the reader's state and
// saved screens. Everything here talks to the operating system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// The folder of the reader's own state: $XDG_STATE_HOME/lumeno when that is an absolute
// path, else $HOME/.local/state/lumeno; nullopt when neither says where.
std::optional<std::string> ReaderStateFolder();

// Makes `text` the whole content of `name` in `folder`: written to a new file beside it,
// flushed, then renamed over it, so that the file is the old one or the new one, never
// part of either, and a link in its place is replaced, never followed. The folder and
// those above it are made (for the user alone) where missing. A failure raises the fault
// its error maps to.
void ReplaceFile(const std::string& folder, const std::string& name, std::string_view text);

// Creates `path` as a new file holding `text`: false, and nothing written, when the name
// is taken, by a link too. A failure raises the fault its error maps to, and leaves no file.
bool CreateNewFile(const std::string& path, std::string_view text);

}  // namespace lumeno::platform
