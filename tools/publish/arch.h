// What a viewer is built for: a processor, and with it the system whose executables it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

enum class Arch { kX86_64, kAarch64, kWindowsX86_64 };

inline constexpr Arch kAllArchs[] = {Arch::kX86_64, Arch::kAarch64, Arch::kWindowsX86_64};

// As --arch takes it: "x86_64" and "aarch64" (Linux, as `uname -m` says them) and
// "windows-x86_64".
std::string_view ArchName(Arch arch);
std::optional<Arch> ParseArch(std::string_view name);

// As --inspect shows a viewer: "x86_64", "aarch64", "Windows x86-64".
std::string_view ArchTitle(Arch arch);

// The viewer's file name beside the publisher: "lumeno-aarch64", "lumeno-windows-x86_64.exe".
std::string ViewerFileName(Arch arch);

// The Linux processor this program runs on; none where no viewer is built for it.
std::optional<Arch> HostArch();

}  // namespace lumeno::publish
