#include "publish/viewer_check.h"

#include <algorithm>
#include <optional>

#include "core/viewer_note.h"
#include "publish/failure.h"
#include "publish/viewer_features.h"

namespace lumeno::publish {
namespace {

bool IsViewerNote(const ElfNote& note) {
  return note.type == build::kViewerNoteType && note.owner == build::kViewerNoteOwner &&
         note.text == build::kViewerNoteText;
}

}  // namespace

ViewerImage CheckViewer(std::string_view bytes, const std::string& name) {
  const auto refuse = [&](const std::string& why) -> Failure {
    return Failure(name + " is not a Lumeno viewer: " + why);
  };
  Elf64 elf;
  try {
    elf = ReadElf64(bytes);
  } catch (const ElfError& e) {
    throw refuse(e.what());
  }
  if (elf.type != kElfExecutable && elf.type != kElfSharedObject) throw refuse("not an executable");
  const std::optional<Processor> processor = ProcessorOfMachine(elf.machine);
  if (!processor) {
    throw refuse("built for processor " + std::to_string(elf.machine) +
                 ", neither x86-64 nor AArch64");
  }

  // The executable ends with its last segment or its section table; a book's records follow.
  std::uint64_t end = std::max(elf.headerEnd, elf.sectionTableEnd);
  bool noted = false;
  std::optional<std::size_t> featuresOffset;
  for (const ElfSegment& segment : elf.segments) {
    end = std::max(end, segment.offset + segment.size);
    if (segment.type != kElfNoteSegment) continue;
    const std::vector<ElfNote> notes =
        ReadNotes(bytes.substr(segment.offset, segment.size), segment.align);
    noted = noted || std::ranges::any_of(notes, IsViewerNote);
    for (const ElfNote& note : notes) {
      if (IsFeaturesNote(note) && !featuresOffset) {
        featuresOffset = static_cast<std::size_t>(note.descriptor.data() - bytes.data());
      }
    }
  }
  if (!noted) throw refuse("it carries no viewer note");
  if (end > bytes.size()) throw refuse("it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size(), *processor, featuresOffset};
}

}  // namespace lumeno::publish
