/*
 * Builds a TerminalProfile from a terminfo entry: output strings, colour limits, behaviour flags
 * and a table of key sequences. A capability is read by the place PlaceOf finds for its name in
 * kFlags, kNumbers or kStrings, so the name and the list must belong together. An entry flagged as
 * no real screen gives no profile, while a capability that is merely absent leaves its field
 * empty, zero or false.
 */
#include <algorithm>
#include <array>

#include "toolkit/terminal/terminal_profile.h"
#include "toolkit/terminal/terminfo_entry.h"
#include "toolkit/terminal/terminfo_places.h"

namespace lumeno::tk {
namespace {

using terminfo::kFlags;
using terminfo::kNumbers;
using terminfo::kStrings;
using terminfo::PlaceOf;

// Ties a string capability, by its place in kStrings, to the key that sends it.
struct CapabilityKey {
  std::size_t place;
  Key key;
};

// The 24 must match the rows: one row too many does not compile, but one too few leaves a zeroed
// entry, which would bind the string at place 0 to the Key with value 0.
constexpr std::array<CapabilityKey, 24> kCapabilityKeys{{
    {PlaceOf(kStrings, "kcbt"), Key::BackTab}, {PlaceOf(kStrings, "kf1"), Key::F1},
    {PlaceOf(kStrings, "kf2"), Key::F2},       {PlaceOf(kStrings, "kf3"), Key::F3},
    {PlaceOf(kStrings, "kf4"), Key::F4},       {PlaceOf(kStrings, "kf5"), Key::F5},
    {PlaceOf(kStrings, "kf6"), Key::F6},       {PlaceOf(kStrings, "kf7"), Key::F7},
    {PlaceOf(kStrings, "kf8"), Key::F8},       {PlaceOf(kStrings, "kf9"), Key::F9},
    {PlaceOf(kStrings, "kf10"), Key::F10},     {PlaceOf(kStrings, "kf11"), Key::F11},
    {PlaceOf(kStrings, "kf12"), Key::F12},     {PlaceOf(kStrings, "khome"), Key::Home},
    {PlaceOf(kStrings, "kend"), Key::End},     {PlaceOf(kStrings, "kich1"), Key::Insert},
    {PlaceOf(kStrings, "kdch1"), Key::Delete}, {PlaceOf(kStrings, "kpp"), Key::PgUp},
    {PlaceOf(kStrings, "knp"), Key::PgDn},     {PlaceOf(kStrings, "kcuu1"), Key::Up},
    {PlaceOf(kStrings, "kcud1"), Key::Down},   {PlaceOf(kStrings, "kcuf1"), Key::Right},
    {PlaceOf(kStrings, "kcub1"), Key::Left},   {PlaceOf(kStrings, "kent"), Key::Enter},
}};

}  // namespace

// Only hc and gn turn an entry away here. One without cup still gives a profile, with cup empty,
// so a caller that needs cursor addressing has to test for it.
std::optional<TerminalProfile> TerminfoProfile(const TerminfoEntry& entry) {
  const auto flag = [&entry](std::size_t place) { return entry.Flag(place); };
  // An absent string and an empty one both come out empty, so the profile cannot tell them apart.
  const auto string = [&entry](std::size_t place) {
    return std::string(entry.String(place).value_or(std::string_view()));
  };
  // A printing terminal, or a name for a kind of terminal rather than one.
  if (flag(PlaceOf(kFlags, "hc")) || flag(PlaceOf(kFlags, "gn"))) return std::nullopt;
  TerminalProfile p;
  p.cup = string(PlaceOf(kStrings, "cup"));
  p.clear = string(PlaceOf(kStrings, "clear"));
  p.smcup = string(PlaceOf(kStrings, "smcup"));
  p.rmcup = string(PlaceOf(kStrings, "rmcup"));
  p.smkx = string(PlaceOf(kStrings, "smkx"));
  p.rmkx = string(PlaceOf(kStrings, "rmkx"));
  p.civis = string(PlaceOf(kStrings, "civis"));
  p.cnorm = string(PlaceOf(kStrings, "cnorm"));
  p.sgr0 = string(PlaceOf(kStrings, "sgr0"));
  p.op = string(PlaceOf(kStrings, "op"));
  p.bold = string(PlaceOf(kStrings, "bold"));
  p.rev = string(PlaceOf(kStrings, "rev"));
  p.setaf = string(PlaceOf(kStrings, "setaf"));
  p.setab = string(PlaceOf(kStrings, "setab"));
  p.setf = string(PlaceOf(kStrings, "setf"));
  p.setb = string(PlaceOf(kStrings, "setb"));
  p.ech = string(PlaceOf(kStrings, "ech"));
  p.el = string(PlaceOf(kStrings, "el"));
  p.hpa = string(PlaceOf(kStrings, "hpa"));
  p.cuf = string(PlaceOf(kStrings, "cuf"));
  p.cr = string(PlaceOf(kStrings, "cr"));
  p.cud1 = string(PlaceOf(kStrings, "cud1"));
  p.acsc = string(PlaceOf(kStrings, "acsc"));
  p.smacs = string(PlaceOf(kStrings, "smacs"));
  p.rmacs = string(PlaceOf(kStrings, "rmacs"));
  p.enacs = string(PlaceOf(kStrings, "enacs"));
  p.backColorErase = flag(PlaceOf(kFlags, "bce"));
  // A negative number, such as -1, becomes 0, so neither limit is ever below zero.
  p.colors = std::max(entry.Number(PlaceOf(kNumbers, "colors")), 0);
  p.pairs = std::max(entry.Number(PlaceOf(kNumbers, "pairs")), 0);
  p.directColour =
      entry.ExtendedFlag(terminfo::kDirectColour) || entry.ExtendedFlag(terminfo::kTrueColour);
  // The km flag alone is not enough: without an smm string there is nothing to send that switches
  // the meta mode on.
  p.metaSetsEighthBit = flag(PlaceOf(kFlags, "km")) && !string(PlaceOf(kStrings, "smm")).empty();
  p.autoMargins = flag(PlaceOf(kFlags, "am"));
  p.deferredWrap = flag(PlaceOf(kFlags, "xenl"));
  for (const CapabilityKey& name : kCapabilityKeys) {
    // Keys the entry lacks are left out, because an empty sequence would be a prefix of any input.
    std::string bytes = string(name.place);
    if (!bytes.empty()) p.keys.push_back({std::move(bytes), name.key});
  }
  return p;
}

}  // namespace lumeno::tk
