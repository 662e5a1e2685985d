/*
 * Builds the file in one zero-filled string: a 64-byte ELF header, one 56-byte program header and
 * a 28-byte note, 148 bytes in all. Fields that are not written stay zero.
 */
#include "fake_viewer.h"

#include <cstdint>

#include "core/viewer_note.h"

namespace lumeno::fuzz {
namespace {

// Stores the low byte first: 62 in two bytes becomes 3E 00. The string must already reach at +
// size, as indexing does not grow it.
void PutLittle(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

std::string FakeViewer() {
  constexpr std::size_t kHeader = 64;
  constexpr std::size_t kSegmentHeader = 56;
  constexpr std::size_t kNote = kHeader + kSegmentHeader;
  constexpr std::size_t kNoteSize = 12 + 8 + 8;  // sizes and type, owner, text
  std::string elf(kNote + kNoteSize, '\0');
  elf.replace(0, 4,
              "\x7f"
              "ELF");
  elf[4] = 2;  // 64-bit
  elf[5] = 1;  // little-endian
  elf[6] = 1;
  PutLittle(elf, 16, 2, 2);   // an executable
  PutLittle(elf, 18, 62, 2);  // x86-64
  PutLittle(elf, 20, 1, 4);
  PutLittle(elf, 32, kHeader, 8);  // the program headers
  PutLittle(elf, 52, kHeader, 2);
  PutLittle(elf, 54, kSegmentHeader, 2);
  PutLittle(elf, 56, 1, 2);
  PutLittle(elf, kHeader, 4, 4);  // a note segment
  PutLittle(elf, kHeader + 8, kNote, 8);
  PutLittle(elf, kHeader + 32, kNoteSize, 8);
  PutLittle(elf, kHeader + 40, kNoteSize, 8);
  PutLittle(elf, kHeader + 48, 4, 8);
  // The owner's size counts its closing NUL, which the zero fill supplies.
  PutLittle(elf, kNote, build::kViewerNoteOwner.size() + 1, 4);
  PutLittle(elf, kNote + 4, 8, 4);
  PutLittle(elf, kNote + 8, build::kViewerNoteType, 4);
  elf.replace(kNote + 12, build::kViewerNoteOwner.size(), build::kViewerNoteOwner);
  // More than 8 bytes here would run past the size the headers give.
  elf.replace(kNote + 20, build::kViewerNoteText.size(), build::kViewerNoteText);
  return elf;
}

}  // namespace lumeno::fuzz
