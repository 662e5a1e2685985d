/*
 * Gets a profile from the database in three steps: the first candidate file that can be read, its
 * parse, then the profile made from the entry. The step that fails decides the outcome.
 */
#include "platform/small_file.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_database.h"
#include "terminal/terminfo_entry.h"

namespace lumeno::terminal {
namespace {

// Compiled entries stay within 32768 bytes; of a larger file no more than this is read.
constexpr std::size_t kLargestEntry = 65536;

}  // namespace

TerminfoLookup ReadTerminfo(const std::string& term, const TerminfoPlaces& places) {
  std::optional<std::string> bytes;
  // An unreadable file leaves `bytes` empty and the search goes on; the first one read ends it.
  ForEachTerminfoFile(term, places, [&bytes](const std::string& file) {
    bytes = platform::ReadSmallFile(file, kLargestEntry);
    return bytes.has_value();
  });
  // The default result is kMissing without a profile.
  if (!bytes) return {};
  const std::optional<TerminfoEntry> entry = TerminfoEntry::Parse(std::move(*bytes));
  if (!entry) return {TerminfoLookup::Outcome::kDamaged, std::nullopt};
  std::optional<TerminalProfile> profile = TerminfoProfile(*entry);
  if (!profile) return {TerminfoLookup::Outcome::kNoScreen, std::nullopt};
  return {TerminfoLookup::Outcome::kFound, std::move(profile)};
}

}  // namespace lumeno::terminal
