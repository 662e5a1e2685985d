/*
 * Reads ELF headers at two depths: ElfMachine needs only the first 20 bytes and takes either byte
 * order, while ReadElf64 insists on a 64-bit little-endian file and lists its segments. A caller
 * holding only part of a file passes its first 64 bytes to ElfHeadersEnd, reads as many bytes as
 * that says, and hands them to ReadElf64 with the whole file's length. The bytes of a note segment
 * then go to ReadNotes, whose results are views into them and must not outlive them.
 */
#include "publish/viewers/elf_file.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "publish/viewers/little_fields.h"

namespace lumeno::publish {
namespace {

// The ELF header: identification bytes, then e_type and e_machine.
constexpr std::string_view kMagic =
    "\x7F"
    "ELF";
constexpr std::size_t kClassOffset = 4;  // EI_CLASS: 2 for 64-bit
constexpr std::size_t kDataOffset = 5;   // EI_DATA: 1 little-endian, 2 big-endian
constexpr std::size_t kMachineOffset = 18;
constexpr std::size_t kHeaderPrefix = kMachineOffset + 2;
constexpr std::size_t kHeader64Size = 64;
constexpr std::size_t kSegmentHeader64Size = 56;
constexpr std::size_t kNoteHeaderSize = 12;

// Rounds up to a multiple of `align`, which must not be 0: 19 with 4 gives 22 / 4 * 4 = 20, and 20
// stays 20.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t align) {
  return (value + align - 1) / align * align;
}

std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

void CheckHeader64(std::string_view bytes) {
  if (bytes.size() < kHeader64Size || !bytes.starts_with(kMagic)) {
    throw ElfError("not an ELF executable");
  }
  if (bytes[kClassOffset] != 2 || bytes[kDataOffset] != 1) {
    throw ElfError("not a 64-bit little-endian executable");
  }
}

}  // namespace

bool StartsLikeElf(std::string_view bytes) {
  return bytes.starts_with(kMagic);
}

std::optional<std::uint16_t> ElfMachine(std::string_view bytes) {
  if (bytes.size() < kHeaderPrefix || !bytes.starts_with(kMagic)) return std::nullopt;
  const auto low = static_cast<unsigned char>(bytes[kMachineOffset]);
  const auto high = static_cast<unsigned char>(bytes[kMachineOffset + 1]);
  // The same two bytes 0x00 0x28 mean 40 in a big-endian header and 0x2800 in a little-endian one.
  switch (bytes[kDataOffset]) {
    case 1:
      return static_cast<std::uint16_t>(low | high << 8);
    case 2:
      return static_cast<std::uint16_t>(low << 8 | high);
    default:
      return std::nullopt;
  }
}

std::optional<std::uint16_t> FileElfMachine(const std::string& path) {
  std::array<char, kHeaderPrefix> header{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(header.data(), header.size())) return std::nullopt;
  return ElfMachine(std::string_view(header.data(), header.size()));
}

std::optional<Arch> ArchOfElfMachine(std::uint16_t machine) {
  return ArchOfMachine(ExecutableKind::kElf, machine);
}

std::string MachineText(std::optional<std::uint16_t> machine) {
  if (!machine) return "not an ELF executable";
  if (const auto arch = ArchOfElfMachine(*machine)) return std::string(ArchName(*arch));
  return "ELF machine " + std::to_string(*machine);
}

std::uint64_t ElfHeadersEnd(std::string_view header) {
  CheckHeader64(header);
  // A program header table at 64 with 10 entries ends at 64 + 10 * 56 = 624; the ELF header itself
  // is the least that is asked for.
  return std::max<std::uint64_t>(
      kHeader64Size, ReadLittle(header, 32, 8) + ReadLittle(header, 56, 2) * kSegmentHeader64Size);
}

Elf64 ReadElf64(std::string_view bytes, std::optional<std::uint64_t> fileLength) {
  CheckHeader64(bytes);
  const std::uint64_t length = fileLength.value_or(bytes.size());
  Elf64 elf;
  elf.type = static_cast<std::uint16_t>(ReadLittle(bytes, 16, 2));
  elf.machine = static_cast<std::uint16_t>(ReadLittle(bytes, kMachineOffset, 2));
  elf.headerEnd = kHeader64Size;
  const std::uint64_t segmentTable = ReadLittle(bytes, 32, 8);
  const std::uint64_t sectionTable = ReadLittle(bytes, 40, 8);
  const std::uint64_t segmentCount = ReadLittle(bytes, 56, 2);
  const std::uint64_t sectionEntry = ReadLittle(bytes, 58, 2);
  const std::uint64_t sectionCount = ReadLittle(bytes, 60, 2);
  // Not checked against the file's length here; CheckElfViewer compares it to tell a file that is
  // cut short.
  if (sectionTable != 0) elf.sectionTableEnd = sectionTable + sectionEntry * sectionCount;
  // Subtracting from the size, once the offset is known to lie within it, avoids a sum that could
  // wrap around.
  if (segmentTable > bytes.size() ||
      segmentCount * kSegmentHeader64Size > bytes.size() - segmentTable) {
    throw ElfError("its program headers lie beyond its end");
  }
  for (std::uint64_t i = 0; i < segmentCount; ++i) {
    const auto header = static_cast<std::size_t>(segmentTable + i * kSegmentHeader64Size);
    const ElfSegment segment{.type = static_cast<std::uint32_t>(ReadLittle(bytes, header, 4)),
                             .offset = ReadLittle(bytes, header + 8, 8),
                             .size = ReadLittle(bytes, header + 32, 8),
                             .align = ReadLittle(bytes, header + 48, 8)};
    // Measured against the whole file, since `bytes` may stop after the program headers. With a
    // length of 350, offset 300 and size 100 fail, as 100 > 50.
    if (segment.offset > length || segment.size > length - segment.offset) {
      throw ElfError("a segment lies beyond its end");
    }
    elf.segments.push_back(segment);
  }
  return elf;
}

std::vector<ElfNote> ReadNotes(std::string_view segment, std::uint64_t align) {
  // Notes are padded to 4 bytes, or to 8 in segments aligned so.
  const std::uint64_t padding = align == 8 ? 8 : 4;
  std::vector<ElfNote> notes;
  std::size_t at = 0;
  while (at + kNoteHeaderSize <= segment.size()) {
    const std::uint64_t ownerSize = ReadLittle(segment, at, 4);
    const std::uint64_t textSize = ReadLittle(segment, at + 4, 4);
    const auto type = static_cast<std::uint32_t>(ReadLittle(segment, at + 8, 4));
    const std::uint64_t owner = at + kNoteHeaderSize;
    // In the first note an owner of 7 bytes spans 12 to 19, so its text starts at 20 with 4-byte
    // padding or at 24 with 8; 4 bytes of text then put the next note at 24 or 32.
    const std::uint64_t text = AlignUp(owner + ownerSize, padding);
    const std::uint64_t next = AlignUp(text + textSize, padding);
    if (next > segment.size()) break;
    const std::string_view descriptor = segment.substr(text, textSize);
    // The descriptor keeps its NULs because IsFeaturesNote checks its size and DecodeFeatures
    // reads zero bytes as data.
    notes.push_back(
        {type, UpToNul(segment.substr(owner, ownerSize)), UpToNul(descriptor), descriptor});
    at = static_cast<std::size_t>(next);
  }
  return notes;
}

}  // namespace lumeno::publish
