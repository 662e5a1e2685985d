#include "publish/viewer_check.h"

#include <algorithm>
#include <optional>

#include "core/viewer_note.h"
#include "publish/elf_file.h"
#include "publish/failure.h"
#include "publish/pe_file.h"

namespace lumeno::publish {
namespace {

// The section of a Windows viewer that holds the note: a name of eight characters at most
// stays in the section table, where strip leaves it.
constexpr std::string_view kViewerNoteSection = ".lumeno";
// Notes in a PE section are laid out as in an ELF note segment, padded to 4 bytes.
constexpr std::uint64_t kPeNoteAlign = 4;

// Note types are numbered by each owner for itself, so the type means nothing without the owner
// beside it.
bool IsViewerNote(const ElfNote& note) {
  return note.type == build::kViewerNoteType && note.owner == build::kViewerNoteOwner &&
         note.text == build::kViewerNoteText;
}

Failure Refusal(const std::string& name, const std::string& why) {
  return Failure(name + " is not a Lumeno viewer: " + why);
}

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
  bool noted = false;
  for (const ElfSegment& segment : elf.segments) {
    end = std::max(end, segment.offset + segment.size);
    if (segment.type != kElfNoteSegment) continue;
    const std::vector<ElfNote> notes =
        ReadNotes(bytes.substr(segment.offset, segment.size), segment.align);
    noted = noted || std::ranges::any_of(notes, IsViewerNote);
  }
  if (!noted) throw Refusal(name, "it carries no viewer note");
  if (end > bytes.size()) throw Refusal(name, "it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size(), *arch};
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
  bool noted = false;
  for (const PeSection& section : pe.sections) {
    end = std::max(end, section.rawOffset + section.rawSize);
    if (section.name != kViewerNoteSection) continue;
    const std::vector<ElfNote> notes =
        ReadNotes(bytes.substr(section.rawOffset, section.DataSize()), kPeNoteAlign);
    noted = noted || std::ranges::any_of(notes, IsViewerNote);
  }
  if (!noted) throw Refusal(name, "it carries no viewer note");
  if (end > bytes.size()) throw Refusal(name, "it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size(), *arch};
}

}  // namespace

ViewerImage CheckViewer(std::string_view bytes, const std::string& name) {
  if (StartsLikePe(bytes)) return CheckPeViewer(bytes, name);
  if (StartsLikeElf(bytes)) return CheckElfViewer(bytes, name);
  throw Refusal(name, "not an ELF or PE executable");
}

// Reads no notes, so a program that CheckViewer would refuse can still have its processor named.
std::string ExecutableText(std::string_view head) {
  if (const auto machine = PeMachine(head)) return PeMachineText(*machine);
  if (const auto machine = ElfMachine(head)) return MachineText(machine);
  return "not an executable";
}

}  // namespace lumeno::publish
