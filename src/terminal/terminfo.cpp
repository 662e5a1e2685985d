#include <cstdlib>

#include "platform/small_file.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_database.h"
#include "terminal/terminfo_entry.h"

namespace lumeno::tk {
namespace {

// Compiled entries stay within 32768 bytes; of a larger file no more than this is read.
constexpr std::size_t kLargestEntry = 65536;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::optional<TerminalProfile> ReadTerminfo(const std::string& term) {
  const TerminfoPlaces places{Environment("TERMINFO"), Environment("HOME"),
                              Environment("TERMINFO_DIRS")};
  for (const std::string& file : TerminfoFiles(term, places)) {
    std::optional<std::string> bytes = platform::ReadSmallFile(file, kLargestEntry);
    if (!bytes) continue;
    // The first entry found is the terminal's: a damaged one is not passed over.
    const std::optional<TerminfoEntry> entry = TerminfoEntry::Parse(std::move(*bytes));
    return entry ? TerminfoProfile(*entry) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace lumeno::tk
