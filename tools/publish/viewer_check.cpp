#include "publish/viewer_check.h"

#include <algorithm>

#include "core/viewer_note.h"
#include "publish/failure.h"

namespace lumeno::publish {
namespace {

constexpr std::uint16_t kExecutable = 2;
constexpr std::uint16_t kSharedObject = 3;  // how position-independent executables are typed
constexpr std::uint16_t kMachineX86_64 = 62;
constexpr std::uint16_t kMachineAArch64 = 183;
constexpr std::uint32_t kNoteSegment = 4;
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kSegmentHeaderSize = 56;

std::uint64_t Read(std::string_view bytes, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return value;
}

std::size_t AlignUp(std::size_t value, std::size_t align) {
  return (value + align - 1) / align * align;
}

// The notes of one note segment, looked through for the viewer's.
bool HasViewerNote(std::string_view notes, std::size_t align) {
  std::size_t at = 0;
  while (at + 12 <= notes.size()) {
    const auto ownerSize = static_cast<std::size_t>(Read(notes, at, 4));
    const auto textSize = static_cast<std::size_t>(Read(notes, at + 4, 4));
    const auto type = static_cast<std::uint32_t>(Read(notes, at + 8, 4));
    const std::size_t owner = at + 12;
    const std::size_t text = AlignUp(owner + ownerSize, align);
    const std::size_t next = AlignUp(text + textSize, align);
    if (ownerSize > notes.size() || textSize > notes.size() || next > notes.size()) return false;
    const std::string_view ownerName = notes.substr(owner, ownerSize);
    const std::string_view content = notes.substr(text, textSize);
    if (type == build::kViewerNoteType &&
        ownerName.substr(0, ownerName.find('\0')) == build::kViewerNoteOwner &&
        content.substr(0, content.find('\0')) == build::kViewerNoteText) {
      return true;
    }
    at = next;
  }
  return false;
}

}  // namespace

ViewerImage CheckViewer(std::string_view bytes, const std::string& name) {
  const auto refuse = [&](const std::string& why) -> Failure {
    return Failure(name + " is not a Lumeno viewer: " + why);
  };
  if (bytes.size() < kHeaderSize || !bytes.starts_with("\x7F"
                                                       "ELF")) {
    throw refuse("not an ELF executable");
  }
  if (bytes[4] != 2 || bytes[5] != 1) throw refuse("not a 64-bit little-endian executable");
  const auto type = static_cast<std::uint16_t>(Read(bytes, 16, 2));
  const auto machine = static_cast<std::uint16_t>(Read(bytes, 18, 2));
  if (type != kExecutable && type != kSharedObject) throw refuse("not an executable");
  if (machine != kMachineX86_64 && machine != kMachineAArch64) {
    throw refuse("built for processor " + std::to_string(machine) + ", neither x86-64 nor AArch64");
  }
  const std::uint64_t segmentTable = Read(bytes, 32, 8);
  const std::uint64_t sectionTable = Read(bytes, 40, 8);
  const std::uint64_t segmentCount = Read(bytes, 56, 2);
  const std::uint64_t sectionEntry = Read(bytes, 58, 2);
  const std::uint64_t sectionCount = Read(bytes, 60, 2);
  if (segmentTable > bytes.size() ||
      segmentCount * kSegmentHeaderSize > bytes.size() - segmentTable) {
    throw refuse("its program headers lie beyond its end");
  }

  // The executable ends with its last segment or its section table; a book's records follow.
  std::uint64_t end = std::max<std::uint64_t>(
      kHeaderSize, sectionTable == 0 ? 0 : sectionTable + sectionEntry * sectionCount);
  bool noted = false;
  for (std::uint64_t i = 0; i < segmentCount; ++i) {
    const auto header = static_cast<std::size_t>(segmentTable + i * kSegmentHeaderSize);
    const auto segmentType = static_cast<std::uint32_t>(Read(bytes, header, 4));
    const std::uint64_t offset = Read(bytes, header + 8, 8);
    const std::uint64_t size = Read(bytes, header + 32, 8);
    const std::uint64_t align = Read(bytes, header + 48, 8);
    if (offset > bytes.size() || size > bytes.size() - offset) {
      throw refuse("a segment lies beyond its end");
    }
    end = std::max(end, offset + size);
    if (segmentType == kNoteSegment && HasViewerNote(bytes.substr(static_cast<std::size_t>(offset),
                                                                  static_cast<std::size_t>(size)),
                                                     align == 8 ? 8 : 4)) {
      noted = true;
    }
  }
  if (!noted) throw refuse("it carries no viewer note");
  if (end > bytes.size()) throw refuse("it is cut short");
  return {static_cast<std::size_t>(end), end < bytes.size()};
}

}  // namespace lumeno::publish
