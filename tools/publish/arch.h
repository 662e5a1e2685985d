// What a viewer is built for: a processor and the system whose executables it is, or the
// web page that any browser runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

enum class Arch { kX86_64, kAarch64, kWindowsX86_64, kWeb };

// One row per viewer the publisher builds books on.
struct ArchRow {
  Arch arch;
  std::string_view name;        // as --arch takes it; Linux ones as `uname -m` says them
  std::string_view title;       // as --inspect shows a viewer
  std::string_view viewerFile;  // the viewer's file name beside the publisher
  bool plainName;               // "lumeno", an installed Linux publisher's viewer, may serve
};

inline constexpr ArchRow kArchTable[] = {
    {Arch::kX86_64, "x86_64", "x86_64", "lumeno-x86_64", true},
    {Arch::kAarch64, "aarch64", "aarch64", "lumeno-aarch64", true},
    {Arch::kWindowsX86_64, "windows-x86_64", "Windows x86-64", "lumeno-windows-x86_64.exe", false},
    {Arch::kWeb, "web", "web page", "lumeno-reader.html", false},
};

const ArchRow& RowOf(Arch arch);

// "x86_64", "aarch64", "windows-x86_64", "web".
std::string_view ArchName(Arch arch);
std::optional<Arch> ParseArch(std::string_view name);
// Every name, for messages: "x86_64, aarch64, windows-x86_64 or web".
std::string ArchNamesText();

// "x86_64", "aarch64", "Windows x86-64", "web page".
std::string_view ArchTitle(Arch arch);

// "lumeno-aarch64", "lumeno-windows-x86_64.exe", "lumeno-reader.html".
std::string ViewerFileName(Arch arch);

// The Linux processor this program runs on; none where no viewer is built for it.
std::optional<Arch> HostArch();

}  // namespace lumeno::publish
