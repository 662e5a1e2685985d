// What the publisher reads of PE executables (Windows programs): the machine one is for and,
// for the 64-bit ones that Windows viewers are, where its sections lie and what follows
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "publish/viewers/arch.h"

namespace lumeno::publish {

// What is wrong with a file read as a PE file, such as "not a PE executable".
class PeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t kPeMachineX86_64 = 0x8664;
inline constexpr std::uint16_t kPeMachineArm64 = 0xAA64;
inline constexpr std::uint16_t kPeExecutableImage = 0x0002;  // characteristics
inline constexpr std::uint16_t kPeDll = 0x2000;
inline constexpr std::uint16_t kPeConsoleSubsystem = 3;

// The section of a Windows viewer that holds its notes, laid out as in an ELF note segment
// with 4-byte padding: a name of eight characters at most stays in the section table,
// where strip leaves it.
inline constexpr std::string_view kPeNotesSection = ".lumeno";
inline constexpr std::uint64_t kPeNotesAlign = 4;

// The DOS header's "MZ": the start of every PE file, and of DOS programs.
bool StartsLikePe(std::string_view bytes);

// The COFF header's machine, when `bytes` hold the headers up to it; none otherwise.
std::optional<std::uint16_t> PeMachine(std::string_view bytes);

// The Windows viewer's arch for a PE machine; none for one without a viewer.
std::optional<Arch> ArchOfPeMachine(std::uint16_t machine);

// "Windows x86-64" or "Windows machine 0xaa64".
std::string PeMachineText(std::uint16_t machine);

struct PeSection {
  std::string name;  // up to eight characters, to the first NUL
  std::uint64_t virtualSize = 0;
  std::uint64_t rawOffset = 0;
  std::uint64_t rawSize = 0;
  // The section's own bytes in the file: its raw data, without the padding to the file
  // alignment where the loaded size says less.
  std::uint64_t DataSize() const;
};

struct Pe64 {
  std::uint16_t machine = 0;
  std::uint16_t characteristics = 0;
  std::uint16_t subsystem = 0;
  std::uint64_t headersEnd = 0;      // SizeOfHeaders: DOS, PE and section headers
  std::uint64_t symbolsEnd = 0;      // a COFF symbol table and its strings; 0 without
  std::uint64_t certificateEnd = 0;  // an attached signature; 0 without
  std::vector<PeSection> sections;   // each lies within the file
};

// The headers and section table of a PE32+ file; PeError otherwise. `bytes` hold the file
// from its start, at least up to the end of its section table; where they are not all of
// it, `fileLength` says how long it is, for the sections to lie within.
Pe64 ReadPe64(std::string_view bytes, std::optional<std::uint64_t> fileLength = {});

}  // namespace lumeno::publish
