// What a viewer is built for: a processor, and with it the system whose executables it is,
// or the web page that any browser runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumeno::publish {

enum class Arch { kX86_64, kAarch64, kWindowsX86_64, kWeb };

// The kind of executable a viewer is, and so where its machine number stands; a web page
// has none.
enum class ExecutableKind { kElf, kPe, kWebPage };

// One row per viewer the publisher can build on.
struct ArchRow {
  Arch arch;
  std::string_view name;        // as --arch takes it: Linux's as `uname -m` says them
  std::string_view alias;       // Debian's name, taken too; empty for none
  std::string_view title;       // as --inspect shows the viewer
  std::string_view viewerFile;  // the viewer's file name beside the publisher
  bool plainViewer;             // "lumeno" beside the publisher may be this viewer
  ExecutableKind kind;
  std::uint16_t machine;  // e_machine or the COFF header's machine
};

inline constexpr ArchRow kArchTable[] = {
    {Arch::kX86_64, "x86_64", "amd64", "x86_64", "lumeno-x86_64", true, ExecutableKind::kElf, 62},
    {Arch::kAarch64, "aarch64", "arm64", "aarch64", "lumeno-aarch64", true, ExecutableKind::kElf,
     183},
    {Arch::kWindowsX86_64, "windows-x86_64", "", "Windows x86-64", "lumeno-windows-x86_64.exe",
     false, ExecutableKind::kPe, 0x8664},
    {Arch::kWeb, "web", "", "web page", "lumeno-reader.html", false, ExecutableKind::kWebPage, 0},
};

const ArchRow& ArchRowOf(Arch arch);
// The viewer for an executable's machine; none for one without a viewer.
std::optional<Arch> ArchOfMachine(ExecutableKind kind, std::uint16_t machine);

std::string_view ArchName(Arch arch);
// By its name or its alias.
std::optional<Arch> ParseArch(std::string_view name);
// The names --arch takes, as usage says them: "x86_64 (amd64), aarch64 (arm64) or ...".
std::string ArchNamesText();

// As --inspect shows a viewer: "x86_64", "aarch64", "Windows x86-64", "web page".
std::string_view ArchTitle(Arch arch);

// The viewer's file name beside the publisher: "lumeno-aarch64", "lumeno-windows-x86_64.exe",
// "lumeno-reader.html".
std::string ViewerFileName(Arch arch);

// The Linux processor this program runs on; none where no viewer is built for it.
std::optional<Arch> HostArch();

}  // namespace lumeno::publish
