// Windows has no terminfo database: a console's profile is built in (console_profile.cpp),
// and its strings take the forms the screen writer formats itself, so that no capability
// ever comes here to be expanded.
#include "terminal/terminal_profile.h"

namespace lumeno::tk {

std::optional<TerminalProfile> ReadTerminfo(const std::string& /*term*/) {
  return std::nullopt;
}

std::string ExpandCapability(const std::string& /*capability*/, int /*first*/, int /*second*/) {
  return {};
}

}  // namespace lumeno::tk
