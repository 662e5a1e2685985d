/*
 * Translates between processor names, the machine numbers of ELF headers and the Processor enum.
 * FileElfMachine reads the start of a file and leaves the decoding to ElfMachine, whose result
 * ProcessorOfMachine maps to a processor and MachineText puts into words, an empty result
 * included.
 */
#include "publish/elf_machine.h"

#include <array>
#include <fstream>

namespace lumeno::publish {
namespace {

// From the ELF specification: identification bytes, then e_type and e_machine.
constexpr std::string_view kMagic =
    "\x7F"
    "ELF";
constexpr std::size_t kDataOffset = 5;  // EI_DATA: 1 little-endian, 2 big-endian
constexpr std::size_t kMachineOffset = 18;
constexpr std::size_t kHeaderPrefix = kMachineOffset + 2;
constexpr std::uint16_t kMachineX86_64 = 62;
constexpr std::uint16_t kMachineAarch64 = 183;

}  // namespace

std::string_view ProcessorName(Processor processor) {
  // Whatever is not kAarch64 is called x86_64, so a further enumerator needs a case of its own
  // here.
  return processor == Processor::kAarch64 ? "aarch64" : "x86_64";
}

// The match is exact: "X86_64" or "arm64" gives none.
std::optional<Processor> ParseProcessor(std::string_view name) {
  if (name == "x86_64") return Processor::kX86_64;
  if (name == "aarch64") return Processor::kAarch64;
  return std::nullopt;
}

std::optional<Processor> HostProcessor() {
#if defined(__x86_64__)
  // Chosen when this program is compiled, so it names the processor the build is for.
  return Processor::kX86_64;
#elif defined(__aarch64__)
  return Processor::kAarch64;
#else
  return std::nullopt;
#endif
}

std::optional<std::uint16_t> ElfMachine(std::string_view bytes) {
  // Checked first, so that the bytes indexed below exist.
  if (bytes.size() < kHeaderPrefix || !bytes.starts_with(kMagic)) return std::nullopt;
  const auto low = static_cast<unsigned char>(bytes[kMachineOffset]);
  const auto high = static_cast<unsigned char>(bytes[kMachineOffset + 1]);
  // The header says which of the two bytes comes first: 00 B7 marked big-endian is 183, AArch64.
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
  // Too short a file and one that cannot be opened both end here.
  if (!in.read(header.data(), header.size())) return std::nullopt;
  return ElfMachine(std::string_view(header.data(), header.size()));
}

std::optional<Processor> ProcessorOfMachine(std::uint16_t machine) {
  if (machine == kMachineX86_64) return Processor::kX86_64;
  if (machine == kMachineAarch64) return Processor::kAarch64;
  return std::nullopt;
}

std::string MachineText(std::optional<std::uint16_t> machine) {
  if (!machine) return "not an ELF executable";
  if (const auto processor = ProcessorOfMachine(*machine)) {
    return std::string(ProcessorName(*processor));
  }
  return "ELF machine " + std::to_string(*machine);
}

}  // namespace lumeno::publish
