/*
 * Maps each build target to its names and back, and tells which one this program was itself
 * compiled for.
 */
#include "publish/arch.h"

namespace lumeno::publish {

std::string_view ArchName(Arch arch) {
  switch (arch) {
    case Arch::kAarch64:
      return "aarch64";
    case Arch::kWindowsX86_64:
      return "windows-x86_64";
    case Arch::kX86_64:
      // Leaves the switch for the return below, so the function returns a name on every path.
      break;
  }
  return "x86_64";
}

std::optional<Arch> ParseArch(std::string_view name) {
  // Compares with ArchName's own spellings, case included, so the two functions cannot drift
  // apart.
  for (const Arch arch : kAllArchs) {
    if (name == ArchName(arch)) return arch;
  }
  return std::nullopt;
}

std::string_view ArchTitle(Arch arch) {
  return arch == Arch::kWindowsX86_64 ? "Windows x86-64" : ArchName(arch);
}

std::string ViewerFileName(Arch arch) {
  const std::string name = "lumeno-" + std::string(ArchName(arch));
  return arch == Arch::kWindowsX86_64 ? name + ".exe" : name;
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
