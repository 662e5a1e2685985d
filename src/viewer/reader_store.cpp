#include "viewer/reader_store.h"

#include <string>

#include "core/fault.h"
#include "core/fault_message.h"
#include "core/text_join.h"
#include "viewer/reader_files.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

// A state file is a few lines; anything much longer is not one.
constexpr std::size_t kStateLimit = 4096;

BookKey KeyOf(const Viewer& viewer) {
  return {viewer.session.bookId(), viewer.session.bookTitle()};
}

}  // namespace

ReaderState LoadReaderState(const Viewer& viewer) {
  if (!viewer.setup.stateFolder) return {};
  const BookKey key = KeyOf(viewer);
  const std::optional<std::string> text = platform::ReadSmallFile(
      Joined({*viewer.setup.stateFolder, "/", StateFileName(key)}), kStateLimit);
  if (!text) return {};
  return ParseState(*text, key).value_or(ReaderState{});
}

bool SaveReaderState(Viewer& viewer, const ReaderState& state) {
  if (!viewer.setup.stateFolder) {
    viewer.toolkit.MessageBox(
        "Nothing can be kept for this book:\rneither XDG_STATE_HOME nor HOME names a folder", 0);
    return false;
  }
  const BookKey key = KeyOf(viewer);
  try {
    platform::ReplaceFile(*viewer.setup.stateFolder, StateFileName(key), StateText(key, state));
    return true;
  } catch (const Fault& fault) {
    viewer.toolkit.MessageBox(Joined({"Not kept for this book: ", FaultMessage(fault.code())}), 0);
    return false;
  }
}

}  // namespace lumeno::viewer
