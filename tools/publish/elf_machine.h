// Which processor an executable is for, from the machine field of its ELF header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

// The processors that viewers are built for.
enum class Processor { kX86_64, kAarch64 };

// "x86_64" or "aarch64", as `uname -m` says them.
std::string_view ProcessorName(Processor processor);
std::optional<Processor> ParseProcessor(std::string_view name);

// The processor this program runs on; none where no viewer is built for it.
std::optional<Processor> HostProcessor();

// e_machine of the ELF header at the start of `bytes`, in the header's own byte order;
// none when `bytes` do not begin with one.
std::optional<std::uint16_t> ElfMachine(std::string_view bytes);
// The same for the start of a file; none also when it cannot be read.
std::optional<std::uint16_t> FileElfMachine(const std::string& path);

std::optional<Processor> ProcessorOfMachine(std::uint16_t machine);

// "x86_64", "aarch64", "ELF machine 40" or "not an ELF executable".
std::string MachineText(std::optional<std::uint16_t> machine);

}  // namespace lumeno::publish
