/*
 * Turns a terminfo entry into a TerminalProfile, or into nothing when the entry's flags rule it
 * out as a screen. Strings are copied first, through a table that pairs each place in the entry
 * with a profile member, then come the numbers and flags. The key list is built last, in two
 * passes over the key rows, because its order settles which key wins a shared string. Both tables
 * are constants computed during compilation, so names are not searched for while strings and keys
 * are read.
 */
#include <algorithm>
#include <array>

#include "core/key_rows.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_entry.h"
#include "terminal/terminfo_places.h"

namespace lumeno::terminal {
namespace {

using terminfo::kFlags;
using terminfo::kNumbers;
using terminfo::kStrings;
using terminfo::PlaceOf;

// Pairs a string's index in kStrings with the profile member that receives it, so one loop can
// fill all of them.
struct StringField {
  std::size_t place;
  std::string TerminalProfile::*field;
};

constexpr StringField kStringFields[] = {
    {PlaceOf(kStrings, "cup"), &TerminalProfile::cup},
    {PlaceOf(kStrings, "clear"), &TerminalProfile::clear},
    {PlaceOf(kStrings, "smcup"), &TerminalProfile::smcup},
    {PlaceOf(kStrings, "rmcup"), &TerminalProfile::rmcup},
    {PlaceOf(kStrings, "smkx"), &TerminalProfile::smkx},
    {PlaceOf(kStrings, "rmkx"), &TerminalProfile::rmkx},
    {PlaceOf(kStrings, "civis"), &TerminalProfile::civis},
    {PlaceOf(kStrings, "cnorm"), &TerminalProfile::cnorm},
    {PlaceOf(kStrings, "sgr0"), &TerminalProfile::sgr0},
    {PlaceOf(kStrings, "op"), &TerminalProfile::op},
    {PlaceOf(kStrings, "bold"), &TerminalProfile::bold},
    {PlaceOf(kStrings, "rev"), &TerminalProfile::rev},
    {PlaceOf(kStrings, "smul"), &TerminalProfile::smul},
    {PlaceOf(kStrings, "setaf"), &TerminalProfile::setaf},
    {PlaceOf(kStrings, "setab"), &TerminalProfile::setab},
    {PlaceOf(kStrings, "setf"), &TerminalProfile::setf},
    {PlaceOf(kStrings, "setb"), &TerminalProfile::setb},
    {PlaceOf(kStrings, "ech"), &TerminalProfile::ech},
    {PlaceOf(kStrings, "el"), &TerminalProfile::el},
    {PlaceOf(kStrings, "hpa"), &TerminalProfile::hpa},
    {PlaceOf(kStrings, "cuf"), &TerminalProfile::cuf},
    {PlaceOf(kStrings, "cr"), &TerminalProfile::cr},
    {PlaceOf(kStrings, "cud1"), &TerminalProfile::cud1},
    {PlaceOf(kStrings, "acsc"), &TerminalProfile::acsc},
    {PlaceOf(kStrings, "smacs"), &TerminalProfile::smacs},
    {PlaceOf(kStrings, "rmacs"), &TerminalProfile::rmacs},
    {PlaceOf(kStrings, "enacs"), &TerminalProfile::enacs},
};

// The place of each key's string, by the keys' rows; kNoPlace for a key without one.
constexpr std::size_t kNoPlace = ~std::size_t{0};
constexpr auto kKeyPlaces = [] {
  std::array<std::size_t, std::size(kKeyRows)> places{};
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string_view capability = kKeyRows[i].capability;
    // This runs during compilation, so a key row naming a capability that kStrings lacks stops the
    // build instead of failing at run time.
    places[i] = capability.empty() ? kNoPlace : terminfo::FindPlace(kStrings, capability).value();
  }
  return places;
}();

}  // namespace

std::optional<TerminalProfile> TerminfoProfile(const TerminfoEntry& entry) {
  // A printing terminal, or a name for a kind of terminal rather than one.
  if (entry.Flag(PlaceOf(kFlags, "hc")) || entry.Flag(PlaceOf(kFlags, "gn"))) return std::nullopt;
  TerminalProfile p;
  for (const StringField& string : kStringFields) {
    // A string the entry lacks leaves the member at its default. The member access binds tighter
    // than the pointer-to-member operator, so this reads as p.*(string.field).
    if (const auto value = entry.String(string.place)) p.*string.field = *value;
  }
  p.backColorErase = entry.Flag(PlaceOf(kFlags, "bce"));
  // A negative number becomes 0, so -1 colours reads as none and later code need not test for a
  // sign.
  p.colors = std::max(entry.Number(PlaceOf(kNumbers, "colors")), 0);
  p.pairs = std::max(entry.Number(PlaceOf(kNumbers, "pairs")), 0);
  p.directColour =
      entry.ExtendedFlag(terminfo::kDirectColour) || entry.ExtendedFlag(terminfo::kTrueColour);
  // Both parts are needed: the flag, and a string that switches the mode on. An absent string and
  // an empty one count alike here.
  p.metaSetsEighthBit = entry.Flag(PlaceOf(kFlags, "km")) &&
                        !entry.String(PlaceOf(kStrings, "smm")).value_or("").empty();
  p.mouseReports = entry.String(PlaceOf(kStrings, "kmous")).has_value() ||
                   entry.ExtendedString(terminfo::kMouseFormat).has_value();
  p.autoMargins = entry.Flag(PlaceOf(kFlags, "am"));
  p.deferredWrap = entry.Flag(PlaceOf(kFlags, "xenl"));
  // Where an entry gives two keys the same string, the decoder takes the first: a
  // function key before the others. Room for every key at once: the list is not moved
  // as it grows.
  p.keys.reserve(kKeyPlaces.size());
  // The first pass takes F1 to F12, the second the rest, each in row order. If F1 and another key
  // share a string, F1 is listed first even when its row comes later.
  for (const bool functionKeys : {true, false}) {
    for (std::size_t i = 0; i < kKeyPlaces.size(); ++i) {
      const Key key = kKeyRows[i].key;
      // The range test relies on F1 to F12 standing together and in order in Key.
      if (kKeyPlaces[i] == kNoPlace || (key >= Key::F1 && key <= Key::F12) != functionKeys) {
        continue;
      }
      const auto bytes = entry.String(kKeyPlaces[i]);
      // An empty string is left out, since it holds no bytes by which a key could be recognised.
      if (bytes && !bytes->empty()) p.keys.push_back({std::string(*bytes), key});
    }
  }
  return p;
}

}  // namespace lumeno::terminal
