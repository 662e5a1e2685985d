// What the publisher reads of ELF executables: the processor one is for and, for the 64-bit
// little-endian ones that Linux viewers are, where its segments lie and the notes they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "publish/viewers/arch.h"

namespace lumeno::publish {

// The ELF magic at the start of `bytes`.
bool StartsLikeElf(std::string_view bytes);

// e_machine of the ELF header at the start of `bytes`, in the header's own byte order;
// none when `bytes` do not begin with one.
std::optional<std::uint16_t> ElfMachine(std::string_view bytes);
// The same for the start of a file; none also when it cannot be read.
std::optional<std::uint16_t> FileElfMachine(const std::string& path);

// The Linux viewer's arch for an ELF machine; none for a processor without a viewer.
std::optional<Arch> ArchOfElfMachine(std::uint16_t machine);

// "x86_64", "aarch64", "ELF machine 40" or "not an ELF executable".
std::string MachineText(std::optional<std::uint16_t> machine);

// What is wrong with a file read as a 64-bit little-endian ELF file, such as "not an ELF
// executable".
class ElfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t kElfExecutable = 2;
inline constexpr std::uint16_t kElfSharedObject = 3;  // how position-independent ones are typed
inline constexpr std::uint32_t kElfNoteSegment = 4;

struct ElfSegment {
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t align = 0;
};

struct Elf64 {
  std::uint16_t type = 0;
  std::uint16_t machine = 0;
  std::uint64_t headerEnd = 0;        // the ELF header's own length
  std::uint64_t sectionTableEnd = 0;  // 0 without a section table
  std::vector<ElfSegment> segments;   // each lies within the bytes read
};

// The header and program headers of a 64-bit little-endian ELF file; ElfError otherwise.
// `bytes` may be the file's start alone, as long as they hold the program headers; the
// segments are then checked against `fileLength`.
Elf64 ReadElf64(std::string_view bytes, std::optional<std::uint64_t> fileLength = {});
// How many bytes from the file's start hold its header and program headers, from the ELF
// header's first 64 bytes; ElfError when they are no 64-bit little-endian one.
std::uint64_t ElfHeadersEnd(std::string_view header);

struct ElfNote {
  std::uint32_t type = 0;
  std::string_view owner;  // both up to their first NUL
  std::string_view text;
  std::string_view descriptor;  // the text's bytes as stored, NULs and all
};

// The whole notes in the bytes of one note segment, up to the first that is cut short.
std::vector<ElfNote> ReadNotes(std::string_view segment, std::uint64_t align);

}  // namespace lumeno::publish
