// The viewer in a web page: shows the book the page holds (embedded in it, or the file its
// reader picked). The page's script makes one run of this program for each start of the
// book; the program ends where the form's would, and tells the page with its exit code.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/book_check.h"
#include "book/book_session.h"
#include "core/build_constants.h"
#include "core/cp437.h"
#include "core/fault.h"
#include "core/program_end.h"
#include "core/viewer_note.h"
#include "platform/read_only_file.h"
#include "platform/reader_files.h"
#include "platform/web/book_source.h"
#include "platform/web/dom_screen.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"
#include "web/dom_backend.h"

namespace {

// How far into a book its program's notes are looked for: further than any viewer is long.
constexpr std::int64_t kNotesReach = 4 << 20;

// The features in the viewer notes of the program the book carries, read and never run;
// none where it carries no viewer of ours (a program of the format's first system).
std::uint32_t FeaturesInNotes() {
  constexpr auto kNoteSize = static_cast<std::int64_t>(sizeof(lumeno::build::ViewerNote));
  try {
    const lumeno::platform::ReadOnlyFile file{std::string(lumeno::build::kBookFilePattern)};
    const std::int64_t reach = std::min(file.Length(), kNotesReach);
    // Pieces that overlap by a note's length less one, so that none is cut in two.
    std::vector<std::uint8_t> piece(64 * 1024);
    const std::int64_t step = static_cast<std::int64_t>(piece.size()) - kNoteSize + 1;
    for (std::int64_t at = 0; at < reach; at += step) {
      const std::size_t got = file.ReadAt(at, piece);
      if (const auto bits = lumeno::build::FeatureBitsIn(std::span(piece).first(got))) {
        return *bits;
      }
      if (got < piece.size()) break;
    }
  } catch (const lumeno::Fault&) {
  }
  return 0;
}

std::uint32_t BookFeatures() {
  if (!lumeno::platform::web::HasBook()) return 0;
  const std::optional<std::uint32_t> said = lumeno::platform::web::SaidFeatures();
  return said ? *said : FeaturesInNotes();
}

// A picked file that cannot be a book is refused before the viewer looks for one; the
// book a page holds was published as one, and is read as every system reads its book.
void CheckTheBook() {
  if (!lumeno::platform::web::HasBook()) return;
  std::optional<std::string> reason;
  try {
    const lumeno::book::RecordFile file{std::string(lumeno::build::kBookFilePattern)};
    const lumeno::book::DirectoryRecord trailer = lumeno::book::ReadTrailer(file);
    if (lumeno::platform::web::BookPicked()) {
      reason = lumeno::book::NoBookReason(file.Length(), trailer);
    }
    if (!reason) {
      const std::string key = std::string(lumeno::book::TrimSpaces(trailer.bookId())) + "/" +
                              std::string(lumeno::book::TrimSpaces(trailer.bookTitle()));
      lumeno::platform::web::NameBook(
          key, lumeno::Cp437ToUtf8(lumeno::book::TrimSpaces(trailer.bookTitle())));
    }
  } catch (const lumeno::Fault&) {
    reason = "The file could not be read.";
  }
  if (reason) lumeno::platform::web::RefuseBook(*reason);
}

}  // namespace

int main() {
  CheckTheBook();
  lumeno::web::DomBackend backend;
  int exitCode = 1;
  try {
    lumeno::tk::Toolkit toolkit(backend);
    lumeno::viewer::Viewer viewer(
        toolkit, {"."}, ".",
        lumeno::viewer::ReaderSetup{.features = lumeno::build::Features::FromBits(BookFeatures()),
                                    .stateFolder = lumeno::platform::ReaderStateFolder()});
    toolkit.Show(viewer.form);
  } catch (const lumeno::ProgramEnd& end) {
    exitCode = end.exitCode;
  } catch (...) {
    // Where the other systems' terminate handler has its say: the page goes on.
    backend.LeaveFullScreen();
    backend.WriteLine("lumeno: ended by an exception that was not handled");
    exitCode = 255;
  }
  lumeno::platform::web::ProgramEnded(exitCode);
  return exitCode;
}
