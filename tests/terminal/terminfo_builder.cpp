/*
 * Lays out a compiled terminfo entry as bytes and notes the position of each part while doing so.
 * Build and PartsOf run the same layout over the builder, one keeping the bytes and the other the
 * positions, so the two agree as long as the builder is not changed between the calls. Tests then
 * use PutShort to overwrite single fields at those positions. Every place in strings and
 * cancelledStrings must lie below stringCount, because it is used directly as an index.
 */
#include "terminfo_builder.h"

#include <cstdint>

namespace lumeno::testing {
namespace {

void AddShort(std::string& out, int value) {
  // The cast wraps negative marks modulo 65536 and the low byte goes first: -1 becomes FF FF, -2
  // becomes FE FF.
  const auto bits = static_cast<std::uint16_t>(value);
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

void AddNumber(std::string& out, int value, bool wide) {
  if (!wide) return AddShort(out, value);
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void Align(std::string& out) {
  if (out.size() % 2 != 0) out += '\0';
}

// Builds the entry and notes where its parts start.
std::string Lay(const TerminfoBuilder& b, TerminfoParts& parts) {
  std::string table;
  // Places that no string or cancellation names keep -1, which marks them absent.
  std::vector<int> offsets(b.stringCount, -1);
  for (const auto& [place, value] : b.strings) {
    offsets[place] = static_cast<int>(table.size());
    table += value;
    table += '\0';
  }
  // Comes after the strings, so a place in both lists ends up cancelled, though its text still
  // takes room in the table.
  for (const std::size_t place : b.cancelledStrings) offsets[place] = TerminfoBuilder::kCancelled;

  std::string out;
  AddShort(out, b.wideNumbers ? 01036 : 0432);
  // The size counts the closing NUL: the default names have 28 characters and give 29.
  AddShort(out, static_cast<int>(b.names.size() + 1));
  AddShort(out, static_cast<int>(b.flags.size()));
  AddShort(out, static_cast<int>(b.numbers.size()));
  AddShort(out, static_cast<int>(b.stringCount));
  AddShort(out, static_cast<int>(table.size()));
  out += b.names;
  out += '\0';
  for (const int flag : b.flags) out += static_cast<char>(flag);
  Align(out);
  for (const int number : b.numbers) AddNumber(out, number, b.wideNumbers);
  parts.stringOffsets = out.size();
  for (const int offset : offsets) AddShort(out, offset);
  parts.table = out.size();
  out += table;
  parts.tableEnd = out.size();

  const std::size_t names =
      b.extendedFlags.size() + b.extendedNumbers.size() + b.extendedStrings.size();
  // Without extended capabilities no padding is added, so extended, tableEnd and the entry's
  // length are equal.
  if (names == 0) {
    parts.extended = out.size();
    return out;
  }
  Align(out);
  parts.extended = out.size();
  std::string values;
  std::string nameTable;
  std::vector<int> valueOffsets;
  std::vector<int> nameOffsets;
  int stored = 0;
  const auto addName = [&](const std::string& name) {
    // Counted from the first name, not from the first value, although both share one table in the
    // entry.
    nameOffsets.push_back(static_cast<int>(nameTable.size()));
    nameTable += name;
    nameTable += '\0';
    ++stored;
  };
  for (const auto& s : b.extendedStrings) {
    if (!s.value) {
      valueOffsets.push_back(TerminfoBuilder::kCancelled);
      continue;
    }
    valueOffsets.push_back(static_cast<int>(values.size()));
    values += *s.value;
    values += '\0';
    ++stored;
  }
  // Names must follow the order in which the values are written below: flags, numbers, strings.
  // Only that order ties a name to its value.
  for (const auto& f : b.extendedFlags) addName(f.name);
  for (const auto& n : b.extendedNumbers) addName(n.name);
  for (const auto& s : b.extendedStrings) addName(s.name);
  AddShort(out, static_cast<int>(b.extendedFlags.size()));
  AddShort(out, static_cast<int>(b.extendedNumbers.size()));
  AddShort(out, static_cast<int>(b.extendedStrings.size()));
  AddShort(out, stored);
  AddShort(out, static_cast<int>(values.size() + nameTable.size()));
  for (const auto& f : b.extendedFlags) out += static_cast<char>(f.value);
  Align(out);
  for (const auto& n : b.extendedNumbers) AddNumber(out, n.value, b.wideNumbers);
  parts.extendedStringOffsets = out.size();
  for (const int offset : valueOffsets) AddShort(out, offset);
  parts.extendedNameOffsets = out.size();
  for (const int offset : nameOffsets) AddShort(out, offset);
  out += values;
  out += nameTable;
  return out;
}

}  // namespace

std::string TerminfoBuilder::Build() const {
  TerminfoParts parts;
  return Lay(*this, parts);
}

TerminfoParts PartsOf(const TerminfoBuilder& builder) {
  TerminfoParts parts;
  Lay(builder, parts);
  return parts;
}

void PutShort(std::string& bytes, std::size_t at, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<char>(bits & 0xFF);
  bytes[at + 1] = static_cast<char>(bits >> 8);
}

}  // namespace lumeno::testing
