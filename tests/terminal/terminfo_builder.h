// Compiled terminfo entries made for tests: exact ones in either number format, with
// extended capabilities, for the reader to be checked against and damaged from.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::testing {

struct TerminfoBuilder {
  // A capability that the entry marks as cancelled rather than leaves out.
  static constexpr int kCancelled = -2;

  std::string names = "test|a terminal of the tests";
  bool wideNumbers = false;  // numbers of 32 bits
  std::vector<int> flags;    // by place: 0, 1 or kCancelled
  std::vector<int> numbers;  // by place: -1 absent, or kCancelled
  std::size_t stringCount = 0;
  std::map<std::size_t, std::string> strings;  // by place; the others absent
  std::vector<std::size_t> cancelledStrings;

  struct ExtendedFlag {
    std::string name;
    int value;
  };
  struct ExtendedNumber {
    std::string name;
    int value;
  };
  struct ExtendedString {
    std::string name;
    std::optional<std::string> value;  // nullopt: cancelled
  };
  std::vector<ExtendedFlag> extendedFlags;
  std::vector<ExtendedNumber> extendedNumbers;
  std::vector<ExtendedString> extendedStrings;

  std::string Build() const;
};

// Places of an entry's parts, for damaging them.
struct TerminfoParts {
  std::size_t stringOffsets = 0;  // the standard strings' offsets
  std::size_t table = 0;          // the standard strings' table
  std::size_t tableEnd = 0;
  std::size_t extended = 0;  // the extended header; the entry's length where none
  std::size_t extendedStringOffsets = 0;
  std::size_t extendedNameOffsets = 0;
};
TerminfoParts PartsOf(const TerminfoBuilder& builder);

// A 16-bit little-endian value written at `at`.
void PutShort(std::string& bytes, std::size_t at, int value);

}  // namespace lumeno::testing
