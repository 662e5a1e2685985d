/*
 * Loads and saves the reader's state of the open book as one small text file in the state folder.
 * Both directions build the same key from the session's book id and title, so the book has to be
 * open first. The key picks the file name and is also handed to the code that writes and parses
 * the text. A missing folder, file or valid text loads as an empty state.
 */
#include "viewer/reader_store.h"

#include <string>

#include "core/fault.h"
#include "core/fault_message.h"
#include "core/text_join.h"
#include "platform/reader_files.h"
#include "platform/small_file.h"
#include "viewer/feature_view.h"

namespace lumeno::viewer {
namespace {

// A state file is a few lines; anything much longer is not one.
constexpr std::size_t kStateLimit = 4096;

BookKey KeyOf(const FeatureView& feature) {
  return {feature.book.session.bookId(), feature.book.session.bookTitle()};
}

}  // namespace

ReaderState LoadReaderState(const FeatureView& feature) {
  if (!feature.setup.stateFolder) return {};
  const BookKey key = KeyOf(feature);
  const std::optional<std::string> text = platform::ReadWholeSmallFile(
      Joined({*feature.setup.stateFolder, "/", StateFileName(key)}), kStateLimit);
  if (!text) return {};
  return ParseState(*text, key).value_or(ReaderState{});
}

bool SaveReaderState(const FeatureView& feature, const ReaderState& state) {
  if (!feature.setup.stateFolder) {
    feature.book.toolkit.MessageBox(
        "Nothing can be kept for this book:\rneither XDG_STATE_HOME nor HOME names a folder", 0);
    return false;
  }
  const BookKey key = KeyOf(feature);
  // A fault while the file is composed or replaced ends here as a message box and false.
  try {
    platform::ReplaceFile(*feature.setup.stateFolder, StateFileName(key), StateText(key, state));
    return true;
  } catch (const Fault& fault) {
    feature.book.toolkit.MessageBox(
        Joined({"Not kept for this book: ", FaultMessage(fault.code())}), 0);
    return false;
  }
}

}  // namespace lumeno::viewer
