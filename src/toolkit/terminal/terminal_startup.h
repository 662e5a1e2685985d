// What must hold before the full screen starts, and what the terminal type says about
// leaving it again. Checking sends nothing to the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::tk {

// Press and release reports (1000) in the SGR form (1006); terminals without 1006 send X10.
inline constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
inline constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";

struct TerminalFacts {
  std::string restore;  // everything that puts the terminal's modes back, for emergencies
  std::string clear;    // clears the plain screen, cursor top left
};

// Standard input and output must be terminals, the locale's characters UTF-8 (the
// environment's, else C.UTF-8) and TERM a known type that can address the cursor.
// Otherwise nullopt and a one-line reason in `error`.
std::optional<TerminalFacts> CheckTerminal(std::string& error);

// TERM as it may be shown in a message: printable ASCII only, and short.
std::string PrintableTermName(std::string_view name);

}  // namespace lumeno::tk
