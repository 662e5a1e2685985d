/*
 * Checks the reader of compiled entries, and the profile made from what it reads. Sample builds
 * one entry with present, absent, cancelled and extended capabilities; the tests parse it whole,
 * with one part damaged, and cut at every length. PartsOf gives the places to damage, and these
 * must come from the same builder as the bytes. The profile tests change the sample before it is
 * built, to show which capabilities decide each field.
 */
#include "terminal/terminfo_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "terminal/terminal_profile.h"
#include "terminal/terminfo_places.h"
#include "terminfo_builder.h"

namespace lumeno::terminal {
namespace {

using terminfo::kFlags;
using terminfo::kNumbers;
using terminfo::kStrings;
using terminfo::PlaceOf;
using testing::PutShort;
using testing::TerminfoBuilder;

// The places are looked up by name at compile time, so the tests hold no place numbers of their
// own for these capabilities.
constexpr std::size_t kAm = PlaceOf(kFlags, "am");
constexpr std::size_t kBce = PlaceOf(kFlags, "bce");
constexpr std::size_t kColors = PlaceOf(kNumbers, "colors");
constexpr std::size_t kPairs = PlaceOf(kNumbers, "pairs");
constexpr std::size_t kCup = PlaceOf(kStrings, "cup");
constexpr std::size_t kClear = PlaceOf(kStrings, "clear");
constexpr std::size_t kEl = PlaceOf(kStrings, "el");
constexpr std::size_t kSetab = PlaceOf(kStrings, "setab");
const std::string kCupValue = "\033[%i%p1%d;%p2%dH";

// Some of each kind: present, absent, cancelled, and past the entry's own counts.
TerminfoBuilder Sample(bool wide) {
  // The flags end at bce, the numbers at pairs and the strings just before setab, so that the next
  // place of each kind lies beyond what the entry holds.
  TerminfoBuilder b;
  b.wideNumbers = wide;
  b.flags.assign(kBce + 1, 0);
  b.flags[kAm] = 1;
  b.flags[kBce] = 1;
  b.flags[2] = TerminfoBuilder::kCancelled;
  b.numbers.assign(kPairs + 1, -1);
  b.numbers[0] = 80;
  // 0x1000000 is 16777216, far above 32767, the largest value of a signed 16-bit number, so only
  // the wide format can carry it.
  b.numbers[kColors] = wide ? 0x1000000 : 256;
  b.numbers[kPairs] = TerminfoBuilder::kCancelled;
  b.stringCount = kSetab;  // setab lies past the strings this entry has
  // clear is present with no characters, while el below is cancelled. The reader must keep the two
  // apart: an empty string for one, nullopt for the other.
  b.strings = {{kCup, kCupValue}, {kClear, ""}, {kSetab - 1, "\033[3%p1%dm"}};
  b.cancelledStrings = {kEl};
  // AX is there with the value 0, XT is cancelled; both must read as false, like a name the entry
  // lacks.
  b.extendedFlags = {{"AX", 0}, {"RGB", 1}, {"XT", TerminfoBuilder::kCancelled}};
  b.extendedNumbers = {{"U8", 1}, {"Cn", TerminfoBuilder::kCancelled}};
  // A cancelled value before others: the names still start after the last value.
  b.extendedStrings = {{"Ss", "\033[%p1%d q"}, {"Se", std::nullopt}, {"kxIN", "\033[I"}};
  return b;
}

TEST(TerminfoEntry, ReadsEachKindOfCapabilityInBothNumberFormats) {
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "32-bit numbers" : "16-bit numbers");
    const auto entry = TerminfoEntry::Parse(Sample(wide).Build());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Names(), "test|a terminal of the tests");
    EXPECT_TRUE(entry->Flag(kAm));
    EXPECT_TRUE(entry->Flag(kBce));
    EXPECT_FALSE(entry->Flag(2));         // cancelled
    EXPECT_FALSE(entry->Flag(kBce + 1));  // beyond the entry's flags
    EXPECT_EQ(entry->Number(0), 80);
    EXPECT_EQ(entry->Number(kColors), wide ? 0x1000000 : 256);
    // A cancelled number reads as -1, the same as one the entry does not reach.
    EXPECT_EQ(entry->Number(kPairs), -1);
    EXPECT_EQ(entry->Number(kPairs + 1), -1);
    EXPECT_EQ(entry->String(kCup), kCupValue);
    EXPECT_EQ(entry->String(kClear), "");  // present and empty
    EXPECT_EQ(entry->String(kEl), std::nullopt);
    // This place is within the entry's count but was given no string, unlike setab below, which is
    // the first place past the count.
    EXPECT_EQ(entry->String(kCup + 1), std::nullopt);
    EXPECT_EQ(entry->String(kSetab - 1), "\033[3%p1%dm");
    EXPECT_EQ(entry->String(kSetab), std::nullopt);
    EXPECT_TRUE(entry->ExtendedFlag("RGB"));
    EXPECT_FALSE(entry->ExtendedFlag("AX"));
    EXPECT_FALSE(entry->ExtendedFlag("XT"));
    EXPECT_FALSE(entry->ExtendedFlag("Tc"));
    EXPECT_FALSE(entry->ExtendedFlag("U8"));  // a number, not a flag
    EXPECT_EQ(entry->ExtendedNumber("U8"), 1);
    EXPECT_EQ(entry->ExtendedNumber("Cn"), -1);
    EXPECT_EQ(entry->ExtendedString("Ss"), "\033[%p1%d q");
    EXPECT_EQ(entry->ExtendedString("Se"), std::nullopt);
    EXPECT_EQ(entry->ExtendedString("kxIN"), "\033[I");
    // Extended names are looked up by kind, so a flag's name finds no string.
    EXPECT_EQ(entry->ExtendedString("RGB"), std::nullopt);
  }
}

// One way to spoil a good entry: `what` names it in the trace of a failure, and `apply` edits the
// bytes in place with the help of the entry's parts.
struct Damage {
  const char* what;
  std::function<void(std::string&, const testing::TerminfoParts&)> apply;
};

TEST(TerminfoEntry, ADamagedEntryIsRefused) {
  // The header is six 16-bit values: the magic at 0, then the sizes of names, flags, numbers,
  // strings and string table at 2, 4, 6, 8 and 10. That makes 12 bytes, so 11 is one too few. The
  // extended header has five such values, 10 bytes, with its table size at 8, so 9 is again one
  // too few. A string offset of -1 or -2 would mean absent or cancelled, hence -3 for the string
  // before its table.
  const Damage damages[] = {
      {"no bytes", [](std::string& b, auto&) { b.clear(); }},
      {"a header cut short", [](std::string& b, auto&) { b.resize(11); }},
      {"another magic", [](std::string& b, auto&) { PutShort(b, 0, 0433); }},
      {"a negative count of names", [](std::string& b, auto&) { PutShort(b, 2, -1); }},
      {"a negative count of flags", [](std::string& b, auto&) { PutShort(b, 4, -1); }},
      {"a negative count of numbers", [](std::string& b, auto&) { PutShort(b, 6, -3); }},
      {"a negative count of strings", [](std::string& b, auto&) { PutShort(b, 8, -1); }},
      {"a negative table size", [](std::string& b, auto&) { PutShort(b, 10, -2); }},
      {"names past the end", [](std::string& b, auto&) { PutShort(b, 2, 30000); }},
      {"numbers past the end", [](std::string& b, auto&) { PutShort(b, 6, 32767); }},
      {"a table past the end", [](std::string& b, auto&) { PutShort(b, 10, 32000); }},
      {"a string past its table",
       [](std::string& b, auto& p) {
         // The length of the table is the first offset outside it. Offsets take two bytes each in
         // both number formats, hence 2 * kCup.
         PutShort(b, p.stringOffsets + 2 * kCup, static_cast<int>(p.tableEnd - p.table));
       }},
      {"a string before its table",
       [](std::string& b, auto& p) { PutShort(b, p.stringOffsets + 2 * kCup, -3); }},
      {"a string without its end", [](std::string& b, auto& p) { b[p.tableEnd - 1] = 'x'; }},
      {"an extended header cut short", [](std::string& b, auto& p) { b.resize(p.extended + 9); }},
      {"a negative extended count", [](std::string& b, auto& p) { PutShort(b, p.extended, -1); }},
      {"an extended table cut short", [](std::string& b, auto&) { b.pop_back(); }},
      {"an extended table too long",
       [](std::string& b, auto& p) { PutShort(b, p.extended + 8, 1000); }},
      {"an extended string past its table",
       [](std::string& b, auto& p) { PutShort(b, p.extendedStringOffsets, 1000); }},
      {"an extended name past its table",
       [](std::string& b, auto& p) { PutShort(b, p.extendedNameOffsets + 2, 1000); }},
      {"an extended name without an offset",
       [](std::string& b, auto& p) { PutShort(b, p.extendedNameOffsets, -1); }},
  };
  for (const bool wide : {false, true}) {
    const TerminfoBuilder sample = Sample(wide);
    const std::string whole = sample.Build();
    // The undamaged entry must be accepted first, or the refusals below would say nothing about
    // the damage.
    ASSERT_TRUE(TerminfoEntry::Parse(whole).has_value());
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(damage.what) + (wide ? ", 32-bit numbers" : ""));
      // Each damage gets a fresh copy, so that none is refused for an earlier one's sake.
      std::string bytes = whole;
      damage.apply(bytes, testing::PartsOf(sample));
      EXPECT_FALSE(TerminfoEntry::Parse(bytes).has_value());
    }
  }
}

TEST(TerminfoEntry, AnEntryCutShortIsRefusedUnlessOnlyItsExtendedPartIsGone) {
  const TerminfoBuilder sample = Sample(false);
  const std::string whole = sample.Build();
  const testing::TerminfoParts parts = testing::PartsOf(sample);
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const auto entry = TerminfoEntry::Parse(whole.substr(0, cut));
    // From the end of the string table to the start of the extended header the standard part is
    // complete, and the entry is accepted without extensions. One byte more begins an extended
    // header that is not finished, and the entry is refused again.
    const bool standardPartWhole = cut >= parts.tableEnd && cut <= parts.extended;
    ASSERT_EQ(entry.has_value(), standardPartWhole);
    if (entry) {
      EXPECT_EQ(entry->String(kCup), kCupValue);
      EXPECT_FALSE(entry->ExtendedFlag("RGB"));
    }
  }
}

TEST(TerminfoProfile, PrintingAndGenericTypesHaveNoProfile) {
  // Both places must lie within the flags that Sample makes room for, up to bce, since the flag is
  // set by index without growing the vector.
  for (const std::size_t place : {PlaceOf(kFlags, "hc"), PlaceOf(kFlags, "gn")}) {
    TerminfoBuilder b = Sample(false);
    b.flags[place] = 1;
    EXPECT_FALSE(TerminfoProfile(*TerminfoEntry::Parse(b.Build())).has_value()) << place;
  }
}

TEST(TerminfoProfile, TakesColoursKeysAndMetaFromTheEntry) {
  TerminfoBuilder b = Sample(true);
  b.flags[PlaceOf(kFlags, "km")] = 1;
  // The entry now counts setab among its strings but gives no value for it. The higher count also
  // covers the places of the key strings and of smm.
  b.stringCount = PlaceOf(kStrings, "setab") + 1;
  b.strings[PlaceOf(kStrings, "kcud1")] = "\033OB";
  b.strings[PlaceOf(kStrings, "kf12")] = "\033[24~";
  const auto profile = TerminfoProfile(*TerminfoEntry::Parse(b.Build()));
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->cup, kCupValue);
  EXPECT_EQ(profile->colors, 0x1000000);
  // Sample cancels pairs, which the entry reports as -1; the profile turns that into 0.
  EXPECT_EQ(profile->pairs, 0);
  // Comes from the extended flag RGB in Sample.
  EXPECT_TRUE(profile->directColour);
  EXPECT_TRUE(profile->autoMargins);
  EXPECT_FALSE(profile->deferredWrap);
  EXPECT_FALSE(profile->metaSetsEighthBit);  // km, but no meta mode to switch it on
  const std::vector<KeyString> keys{{"\033OB", Key::Down}, {"\033[24~", Key::F12}};
  for (const KeyString& key : keys) {
    EXPECT_NE(std::find(profile->keys.begin(), profile->keys.end(), key), profile->keys.end())
        << KeyName(key.key);
  }
  // With the loop above this makes the match exact: no key is made for strings the entry lacks,
  // nor for Sample's extended kxIN.
  EXPECT_EQ(profile->keys.size(), keys.size());

  // With km still set, adding smm is what turns the eighth bit on.
  b.strings[PlaceOf(kStrings, "smm")] = "\033[?1034h";
  // Replaces all of Sample's extended flags, RGB among them, so Tc alone must now give direct
  // colour.
  b.extendedFlags = {{"Tc", 1}};
  const auto meta = TerminfoProfile(*TerminfoEntry::Parse(b.Build()));
  EXPECT_TRUE(meta->metaSetsEighthBit);
  EXPECT_TRUE(meta->directColour);
  b.extendedFlags.clear();
  // Without RGB and Tc the same 0x1000000 colours are not enough for direct colour.
  EXPECT_FALSE(TerminfoProfile(*TerminfoEntry::Parse(b.Build()))->directColour);
}

}  // namespace
}  // namespace lumeno::terminal
