/*
 * Turns an Arch into its name, title and file name, and names or machine numbers back into an
 * Arch, by scanning kArchTable; HostArch alone goes by the processor the program was compiled for.
 */
#include "publish/viewers/arch.h"

namespace lumeno::publish {

const ArchRow& ArchRowOf(Arch arch) {
  for (const ArchRow& row : kArchTable) {
    if (row.arch == arch) return row;
  }
  return kArchTable[0];
}

std::optional<Arch> ArchOfMachine(ExecutableKind kind, std::uint16_t machine) {
  for (const ArchRow& row : kArchTable) {
    if (row.kind == kind && row.machine == machine) return row.arch;
  }
  return std::nullopt;
}

std::string_view ArchName(Arch arch) {
  return ArchRowOf(arch).name;
}

std::optional<Arch> ParseArch(std::string_view name) {
  for (const ArchRow& row : kArchTable) {
    // Rows without an alias hold an empty one; unguarded, an empty name would match the Windows
    // row.
    if (name == row.name || (!row.alias.empty() && name == row.alias)) return row.arch;
  }
  return std::nullopt;
}

std::string ArchNamesText() {
  std::string text;
  const std::size_t count = std::size(kArchTable);
  for (std::size_t i = 0; i < count; ++i) {
    // Only the last name is joined with "or": "x86_64 (amd64), aarch64 (arm64), windows-x86_64 or
    // web".
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += kArchTable[i].name;
    if (!kArchTable[i].alias.empty()) text += " (" + std::string(kArchTable[i].alias) + ")";
  }
  return text;
}

std::string_view ArchTitle(Arch arch) {
  return ArchRowOf(arch).title;
}

std::string ViewerFileName(Arch arch) {
  return std::string(ArchRowOf(arch).viewerFile);
}

std::optional<Arch> HostArch() {
#if defined(__x86_64__)
  return Arch::kX86_64;
#elif defined(__aarch64__)
  return Arch::kAarch64;
#else
  return std::nullopt;
#endif
}

}  // namespace lumeno::publish
