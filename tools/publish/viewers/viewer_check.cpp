#include "publish/viewers/viewer_check.h"

#include <algorithm>
#include <optional>

#include "core/viewer_note.h"
#include "publish/files/failure.h"
#include "publish/viewers/elf_file.h"
#include "publish/viewers/pe_file.h"
#include "publish/viewers/viewer_features.h"
#include "publish/viewers/web_viewer.h"

namespace lumeno::publish {
namespace {

bool IsViewerNote(const ElfNote& note) {
  return note.type == build::kViewerNoteType && note.owner == build::kViewerNoteOwner &&
         note.text == build::kViewerNoteText;
}

Failure Refusal(const std::string& name, const std::string& why) {
  return Failure(name + " is not a Lumeno viewer: " + why);
}

// What the viewer's notes say, from wherever the executable keeps them.
struct Notes {
  bool viewer = false;
  std::optional<std::size_t> featuresOffset;  // from the start of the file

  void Read(std::string_view bytes, std::string_view notes, std::uint64_t align) {
    for (const ElfNote& note : ReadNotes(notes, align)) {
      viewer = viewer || IsViewerNote(note);
      if (IsFeaturesNote(note) && !featuresOffset) {
        featuresOffset = static_cast<std::size_t>(note.descriptor.data() - bytes.data());
      }
    }
  }
};

ViewerImage CheckElfViewer(std::string_view bytes, const std::string& name) {
  Elf64 elf;
  try {
    elf = ReadElf64(bytes);
  } catch (const ElfError& e) {
    throw Refusal(name, e.what());
  }
  if (elf.type != kElfExecutable && elf.type != kElfSharedObject) {
    throw Refusal(name, "not an executable");
  }
  const std::optional<Arch> arch = ArchOfElfMachine(elf.machine);
  if (!arch) {
    throw Refusal(name, "built for processor " + std::to_string(elf.machine) +
                            ", neither x86-64 nor AArch64");
  }

  // The executable ends with its last segment or its section table; a book's records follow.
  std::uint64_t end = std::max(elf.headerEnd, elf.sectionTableEnd);
  Notes notes;
  for (const ElfSegment& segment : elf.segments) {
    end = std::max(end, segment.offset + segment.size);
    if (segment.type == kElfNoteSegment) {
      notes.Read(bytes, bytes.substr(segment.offset, segment.size), segment.align);
    }
  }
  if (!notes.viewer) throw Refusal(name, "it carries no viewer note");
  if (end > bytes.size()) throw Refusal(name, "it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size(), *arch, notes.featuresOffset};
}

ViewerImage CheckPeViewer(std::string_view bytes, const std::string& name) {
  Pe64 pe;
  try {
    pe = ReadPe64(bytes);
  } catch (const PeError& e) {
    throw Refusal(name, e.what());
  }
  if ((pe.characteristics & kPeExecutableImage) == 0 || (pe.characteristics & kPeDll) != 0) {
    throw Refusal(name, "not an executable");
  }
  const std::optional<Arch> arch = ArchOfPeMachine(pe.machine);
  if (!arch) throw Refusal(name, "built for " + PeMachineText(pe.machine) + ", not x86-64");
  // A program of the graphical subsystem gets no console to show the book in.
  if (pe.subsystem != kPeConsoleSubsystem) throw Refusal(name, "not a console program");

  // The executable ends with its last section, or with the symbols or a signature behind
  // them; a book's records follow.
  std::uint64_t end = std::max({pe.headersEnd, pe.symbolsEnd, pe.certificateEnd});
  Notes notes;
  for (const PeSection& section : pe.sections) {
    end = std::max(end, section.rawOffset + section.rawSize);
    if (section.name == kPeNotesSection && section.DataSize() > 0) {
      notes.Read(bytes, bytes.substr(section.rawOffset, section.DataSize()), kPeNotesAlign);
    }
  }
  if (!notes.viewer) throw Refusal(name, "it carries no viewer note");
  if (end > bytes.size()) throw Refusal(name, "it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size(), *arch, notes.featuresOffset};
}

}  // namespace

ViewerImage CheckViewer(std::string_view bytes, const std::string& name) {
  if (StartsLikePe(bytes)) return CheckPeViewer(bytes, name);
  if (StartsLikeElf(bytes)) return CheckElfViewer(bytes, name);
  if (StartsLikeWebPage(bytes)) return CheckWebViewer(bytes, name);
  throw Refusal(name, "not an ELF or PE executable");
}

std::string ExecutableText(std::string_view head) {
  if (const auto machine = PeMachine(head)) return PeMachineText(*machine);
  if (const auto machine = ElfMachine(head)) return MachineText(machine);
  // "MZ" without the headers of a Windows program: the programs of DOS, which the builders
  // of the first books used.
  if (StartsLikePe(head)) return "a DOS program";
  if (StartsLikeWebPage(head)) return std::string(ArchTitle(Arch::kWeb));
  return "unrecognised";
}

}  // namespace lumeno::publish
