#include "terminal/terminfo_entry.h"

#include <algorithm>
#include <cstdint>

namespace lumeno::terminal {
namespace {

// The compiled format: a header of six little-endian 16-bit counts, the names, the flags
// (a byte each), the numbers, the strings' offsets (16 bits each) and the strings' table;
// then, optionally and from an even offset, the extended part with a header of five counts,
// its flags, numbers and strings' offsets, the offsets of its names, and its table.
constexpr int kLegacyMagic = 0432;  // numbers of 16 bits
constexpr int kWideMagic = 01036;   // numbers of 32 bits
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kExtendedHeaderSize = 10;
// Offsets and numbers below zero: -1 absent, -2 cancelled.
constexpr int kAbsent = -1;
constexpr int kCancelled = -2;

// Both bytes go through uint8_t, or a char above 127 could spread its sign over the other byte;
// the cast to int16_t then brings the sign back, so FF FF reads as -1. The caller must know that
// `at + 1` lies inside.
int Short(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

int Long(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Runs from at + 3 down to at, so the first byte ends up lowest.
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return static_cast<std::int32_t>(value);
}

// The end of the last string that `table` holds: a string starting before it ends inside
// the table.
std::size_t StringsEnd(std::string_view table) {
  // For "ab\0cd" the result is 3: offsets 0 to 2 find a terminator, 3 and 4 do not. Without any
  // terminator it is 0, which refuses every offset.
  const std::size_t lastEnd = table.rfind('\0');
  return lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::Parse(std::string bytes) {
  // The sections hold positions, not views, so they stay right when the entry is moved into the
  // result.
  TerminfoEntry entry(std::move(bytes));
  if (!entry.Lay()) return std::nullopt;
  return entry;
}

bool TerminfoEntry::Lay() {
  const std::string_view b = bytes_;
  if (b.size() < kHeaderSize) return false;
  const int magic = Short(b, 0);
  if (magic != kLegacyMagic && magic != kWideMagic) return false;
  std::size_t counts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const int count = Short(b, 2 + 2 * i);
    if (count < 0) return false;
    counts[i] = static_cast<std::size_t>(count);
  }
  const std::size_t numberWidth = magic == kWideMagic ? 4 : 2;
  std::size_t at = kHeaderSize;
  namesSize_ = counts[0];
  at += namesSize_;
  flags_ = {at, counts[1], 1};
  at += flags_.count;
  // Numbers start at an even offset: 5 bytes of names and 2 flags end at 19, so one byte is
  // skipped.
  at += at % 2;
  numbers_ = {at, counts[2], numberWidth};
  at += numbers_.count * numberWidth;
  strings_ = {at, counts[3], 2};
  at += strings_.count * 2;
  table_ = at;
  const std::size_t tableSize = counts[4];
  at += tableSize;
  // One check covers all the sections and must come before the offsets are read. Each count is at
  // most 32767, so the sum cannot overflow.
  if (at > b.size()) return false;
  const std::size_t stringsEnd = StringsEnd(b.substr(table_, tableSize));
  for (std::size_t i = 0; i < strings_.count; ++i) {
    const int offset = Short(b, strings_.at + 2 * i);
    if (offset == kAbsent || offset == kCancelled) continue;
    if (offset < 0 || static_cast<std::size_t>(offset) >= stringsEnd) return false;
  }
  at += at % 2;
  // The padding may step one past the end, which counts as no extended part; so the subtraction in
  // LayExtended never wraps.
  return at >= b.size() || LayExtended(at);
}

bool TerminfoEntry::LayExtended(std::size_t at) {
  const std::string_view b = bytes_;
  if (b.size() - at < kExtendedHeaderSize) return false;
  std::size_t counts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const int count = Short(b, at + 2 * i);
    if (count < 0) return false;
    counts[i] = static_cast<std::size_t>(count);
  }
  // counts[3] is the number of strings the table holds, values and names: not needed.
  Extended& x = extended_;
  at += kExtendedHeaderSize;
  x.flags = {at, counts[0], 1};
  at += x.flags.count;
  at += at % 2;
  x.numbers = {at, counts[1], numbers_.width};
  at += x.numbers.count * x.numbers.width;
  x.strings = {at, counts[2], 2};
  at += x.strings.count * 2;
  x.names = {at, x.flags.count + x.numbers.count + x.strings.count, 2};
  at += x.names.count * 2;
  x.table = at;
  x.tableSize = counts[4];
  if (at + x.tableSize > b.size()) return false;
  const std::string_view table = b.substr(x.table, x.tableSize);
  const std::size_t stringsEnd = StringsEnd(table);
  // The names follow the last of the values: the one that starts last ends last.
  std::optional<std::size_t> lastValue;
  for (std::size_t i = 0; i < x.strings.count; ++i) {
    const int offset = Short(b, x.strings.at + 2 * i);
    if (offset == kAbsent || offset == kCancelled) continue;
    const auto start = static_cast<std::size_t>(offset);
    if (offset < 0 || start >= stringsEnd) return false;
    lastValue = std::max(lastValue.value_or(0), start);
  }
  if (lastValue) x.namesBase = table.find('\0', *lastValue) + 1;
  for (std::size_t i = 0; i < x.names.count; ++i) {
    const int offset = Short(b, x.names.at + 2 * i);
    if (offset < 0 || x.namesBase + static_cast<std::size_t>(offset) >= stringsEnd) return false;
  }
  return true;
}

std::string_view TerminfoEntry::Names() const {
  const std::string_view names = std::string_view(bytes_).substr(kHeaderSize, namesSize_);
  return names.substr(0, names.find('\0'));
}

bool TerminfoEntry::Flag(std::size_t place) const {
  // Only a byte of exactly 1 is a set flag.
  return place < flags_.count && bytes_[flags_.at + place] == 1;
}

int TerminfoEntry::Number(std::size_t place) const {
  return NumberAt(numbers_, place);
}

std::optional<std::string_view> TerminfoEntry::String(std::size_t place) const {
  return StringAt(strings_, table_, place);
}

int TerminfoEntry::NumberAt(const Section& numbers, std::size_t index) const {
  // An entry may stop short of the later capabilities; a place past its count reads as absent.
  if (index >= numbers.count) return kAbsent;
  const std::size_t at = numbers.at + index * numbers.width;
  const int value = numbers.width == 4 ? Long(bytes_, at) : Short(bytes_, at);
  return value < 0 ? kAbsent : value;
}

// The view points into this entry's bytes and must not outlive them.
std::optional<std::string_view> TerminfoEntry::StringAt(const Section& offsets, std::size_t table,
                                                        std::size_t index) const {
  if (index >= offsets.count) return std::nullopt;
  const int offset = Short(bytes_, offsets.at + 2 * index);
  if (offset < 0) return std::nullopt;
  const std::size_t start = table + static_cast<std::size_t>(offset);
  // Parsing found the end of every string inside its table.
  return std::string_view(bytes_).substr(start, bytes_.find('\0', start) - start);
}

// The result counts within the group, not among all names: with 2 flags and 1 number, the first
// string's name is at index 3 but its place is 0.
std::optional<std::size_t> TerminfoEntry::ExtendedPlace(std::size_t firstName, std::size_t count,
                                                        std::string_view name) const {
  const std::size_t names = extended_.table + extended_.namesBase;
  for (std::size_t i = 0; i < count; ++i) {
    const auto offset =
        static_cast<std::size_t>(Short(bytes_, extended_.names.at + 2 * (firstName + i)));
    const std::size_t start = names + offset;
    if (std::string_view(bytes_).substr(start, bytes_.find('\0', start) - start) == name) return i;
  }
  return std::nullopt;
}

bool TerminfoEntry::ExtendedFlag(std::string_view name) const {
  const auto place = ExtendedPlace(0, extended_.flags.count, name);
  return place && bytes_[extended_.flags.at + *place] == 1;
}

int TerminfoEntry::ExtendedNumber(std::string_view name) const {
  const auto place = ExtendedPlace(extended_.flags.count, extended_.numbers.count, name);
  return place ? NumberAt(extended_.numbers, *place) : kAbsent;
}

std::optional<std::string_view> TerminfoEntry::ExtendedString(std::string_view name) const {
  const auto place =
      ExtendedPlace(extended_.flags.count + extended_.numbers.count, extended_.strings.count, name);
  if (!place) return std::nullopt;
  return StringAt(extended_.strings, extended_.table, *place);
}

}  // namespace lumeno::terminal
