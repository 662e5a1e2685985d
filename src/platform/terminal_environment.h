// What the process's environment says of its terminal, read once where the program starts
// and passed on: the terminal layer reads no environment itself.
#pragma once

#include <string>

namespace lumeno::platform {

// Each as set; empty for what is not set.
struct TerminalEnvironment {
  std::string term;       // TERM: the terminal's type
  std::string colorterm;  // COLORTERM: "truecolor" or "24bit" for colours by value
  // The locale's words, of which the first one set counts.
  std::string lcAll;
  std::string lcCtype;
  std::string lang;
  // Where terminfo entries are looked for before the system's directories.
  std::string terminfo;      // TERMINFO: a directory
  std::string home;          // HOME, whose .terminfo
  std::string terminfoDirs;  // TERMINFO_DIRS: directories by ':'
};

TerminalEnvironment TerminalEnvironmentOfProcess();

}  // namespace lumeno::platform
