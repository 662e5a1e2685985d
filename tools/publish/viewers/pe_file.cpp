/*
 * Follows a PE file's headers, each of which leads to the next: the DOS header gives the
 * signature's place, the COFF header comes right after it, then the optional header and the
 * section table. Each of these is bounds-checked before its fields are read. PeMachine stops at
 * the COFF header, while ReadPe64 goes on to collect the sections and the ends of the headers,
 * symbols and signature. CheckPeViewer takes the furthest of those ends and the sections' as the
 * executable's length, so an end left at 0 has no say.
 */
#include "publish/viewers/pe_file.h"

#include <algorithm>
#include <cstdio>

#include "publish/viewers/little_fields.h"

namespace lumeno::publish {
namespace {

constexpr std::string_view kDosMagic = "MZ";
constexpr std::string_view kPeSignature("PE\0\0", 4);
constexpr std::size_t kPeOffsetField = 0x3C;  // e_lfanew
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSymbolSize = 18;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Fields of the PE32+ optional header.
constexpr std::size_t kSizeOfHeaders = 60;
constexpr std::size_t kSubsystem = 68;
constexpr std::size_t kDirectoryCount = 108;
constexpr std::size_t kDirectories = 112;
constexpr std::size_t kCertificateDirectory = 4;  // its offset is a file offset, not an RVA

// Compares by subtraction, as `offset + size` could wrap around in 64 bits.
bool Holds(std::string_view bytes, std::uint64_t offset, std::uint64_t size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Where the COFF header starts, when the headers up to it are there.
std::optional<std::size_t> CoffHeader(std::string_view bytes) {
  if (!StartsLikePe(bytes) || !Holds(bytes, kPeOffsetField, 4)) return std::nullopt;
  // With 128 in this field, the signature takes bytes 128 to 131 and the COFF header starts at
  // 132.
  const std::uint64_t signature = ReadLittle(bytes, kPeOffsetField, 4);
  if (!Holds(bytes, signature, kPeSignature.size() + kCoffHeaderSize) ||
      bytes.substr(signature, kPeSignature.size()) != kPeSignature) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(signature + kPeSignature.size());
}

}  // namespace

bool StartsLikePe(std::string_view bytes) {
  return bytes.starts_with(kDosMagic);
}

std::optional<std::uint16_t> PeMachine(std::string_view bytes) {
  const auto coff = CoffHeader(bytes);
  if (!coff) return std::nullopt;
  return static_cast<std::uint16_t>(ReadLittle(bytes, *coff, 2));
}

std::optional<Arch> ArchOfPeMachine(std::uint16_t machine) {
  return ArchOfMachine(ExecutableKind::kPe, machine);
}

std::string PeMachineText(std::uint16_t machine) {
  if (const auto arch = ArchOfPeMachine(machine)) return std::string(ArchTitle(*arch));
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", machine);
  return "Windows machine 0x" + std::string(hex);
}

std::uint64_t PeSection::DataSize() const {
  // A section that loads as 36 bytes but is stored padded to 512 gives 36; one that loads as 4096
  // from 512 stored bytes gives 512, and so does a virtual size of 0.
  return virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
}

Pe64 ReadPe64(std::string_view bytes, std::optional<std::uint64_t> fileLength) {
  const std::uint64_t length = fileLength.value_or(bytes.size());
  const auto coff = CoffHeader(bytes);
  if (!coff) throw PeError("not a PE executable");
  Pe64 pe;
  pe.machine = static_cast<std::uint16_t>(ReadLittle(bytes, *coff, 2));
  const std::uint64_t sectionCount = ReadLittle(bytes, *coff + 2, 2);
  const std::uint64_t symbolTable = ReadLittle(bytes, *coff + 8, 4);
  const std::uint64_t symbolCount = ReadLittle(bytes, *coff + 12, 4);
  const std::uint64_t optionalSize = ReadLittle(bytes, *coff + 16, 2);
  pe.characteristics = static_cast<std::uint16_t>(ReadLittle(bytes, *coff + 18, 2));

  const std::size_t optional = *coff + kCoffHeaderSize;
  if (!Holds(bytes, optional, std::max<std::uint64_t>(optionalSize, 2))) {
    throw PeError("its headers lie beyond its end");
  }
  // At least 112 bytes of optional header also make the reads at 60, 68 and 108 below lie inside
  // it.
  if (optionalSize < kDirectories || ReadLittle(bytes, optional, 2) != kPe32PlusMagic) {
    throw PeError("not a 64-bit (PE32+) executable");
  }
  pe.headersEnd = ReadLittle(bytes, optional + kSizeOfHeaders, 4);
  pe.subsystem = static_cast<std::uint16_t>(ReadLittle(bytes, optional + kSubsystem, 2));
  const std::uint64_t directoryCount = ReadLittle(bytes, optional + kDirectoryCount, 4);
  const std::uint64_t certificate = kDirectories + 8 * kCertificateDirectory;
  // The certificate entry starts 112 + 8 * 4 = 144 bytes in, so it needs a count above 4 and an
  // optional header of at least 152 bytes.
  if (directoryCount > kCertificateDirectory && certificate + 8 <= optionalSize) {
    const std::uint64_t offset = ReadLittle(bytes, optional + certificate, 4);
    const std::uint64_t size = ReadLittle(bytes, optional + certificate + 4, 4);
    if (size != 0) pe.certificateEnd = offset + size;
  }

  const std::uint64_t table = optional + optionalSize;
  if (!Holds(bytes, table, sectionCount * kSectionHeaderSize)) {
    throw PeError("its section headers lie beyond its end");
  }
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const auto header = static_cast<std::size_t>(table + i * kSectionHeaderSize);
    const std::string_view name = bytes.substr(header, 8);
    PeSection section{.name = std::string(name.substr(0, name.find('\0'))),
                      .virtualSize = ReadLittle(bytes, header + 8, 4),
                      .rawOffset = ReadLittle(bytes, header + 20, 4),
                      .rawSize = ReadLittle(bytes, header + 16, 4)};
    // A section without stored bytes may give any offset, so a caller must see that DataSize() is
    // above 0 before slicing by rawOffset.
    if (section.rawSize != 0 &&
        (section.rawOffset > length || section.rawSize > length - section.rawOffset)) {
      throw PeError("a section lies beyond its end");
    }
    pe.sections.push_back(std::move(section));
  }

  if (symbolTable != 0) {
    // The string table follows the symbols; its first four bytes give its length.
    pe.symbolsEnd = symbolTable + symbolCount * kSymbolSize;
    // Ten symbols at 1000 end at 1180, and a string table length of 50 makes that 1230. The length
    // counts its own four bytes, hence the minimum of 4; where `bytes` stop short of it, the end
    // stays at 1180.
    if (Holds(bytes, pe.symbolsEnd, 4)) {
      pe.symbolsEnd += std::max<std::uint64_t>(4, ReadLittle(bytes, pe.symbolsEnd, 4));
    }
  }
  return pe;
}

}  // namespace lumeno::publish
