/*
 * Answers questions about a viewer's target from the one table in the header, so that names,
 * titles and file names cannot drift apart between functions.
 */
#include "publish/arch.h"

namespace lumeno::publish {

const ArchRow& RowOf(Arch arch) {
  for (const ArchRow& row : kArchTable) {
    if (row.arch == arch) return row;
  }
  // A value without a row falls back to the first one, so the returned reference is always bound.
  return kArchTable[0];
}

std::string_view ArchName(Arch arch) {
  return RowOf(arch).name;
}

std::optional<Arch> ParseArch(std::string_view name) {
  for (const ArchRow& row : kArchTable) {
    if (name == row.name) return row.arch;
  }
  return std::nullopt;
}

std::string ArchNamesText() {
  std::string text;
  const std::size_t count = std::size(kArchTable);
  for (std::size_t i = 0; i < count; ++i) {
    // The separator goes before each name but the first, with " or " before the last.
    text += i == 0 ? "" : i + 1 == count ? " or " : ", ";
    text += kArchTable[i].name;
  }
  return text;
}

std::string_view ArchTitle(Arch arch) {
  return RowOf(arch).title;
}

std::string ViewerFileName(Arch arch) {
  return std::string(RowOf(arch).viewerFile);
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
