/*
 * Puts a fault's message, source line, module name and program address into one line of text.
 */
#include "faults/fatal_fault_text.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "core/fault_message.h"
#include "platform/program_offset.h"

namespace lumeno::faults {
namespace {

// "list_box" for ".../list_box.cpp".
std::string ModuleName(std::string_view file) {
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  // Only the last ending goes: "a.b.cpp" gives "a.b". Without a dot, rfind gives npos and the
  // whole name stays.
  return std::string(file.substr(0, file.rfind('.')));
}

std::string HexAddress(std::uintptr_t address) {
  // Two hex digits per byte hold any address, so to_chars cannot run out of room; it writes no
  // terminator, hence the use of end below.
  char digits[2 * sizeof address];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, address, 16);
  return "0x" + std::string(digits, end);
}

}  // namespace

std::string FatalFaultLine(const Fault& fault) {
  return std::string(FaultMessage(fault.code())) + " in line " +
         std::to_string(fault.where().line()) + " of module " +
         ModuleName(fault.where().file_name()) + " at address " +
         HexAddress(platform::ProgramOffset(fault.address()));
}

}  // namespace lumeno::faults
