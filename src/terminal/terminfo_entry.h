// A compiled terminfo entry read from its bytes: the standard capabilities by their places
// in the format, the extended (user-defined) ones by name. Parsing checks every count and
// offset against the bytes, so that nothing read from a parsed entry lies outside them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::terminal {

class TerminfoEntry {
 public:
  // The entry in `bytes`; nullopt for bytes that are no entry or a damaged one (a count or
  // an offset beyond the bytes, a string without its end).
  static std::optional<TerminfoEntry> Parse(std::string bytes);

  // The names line: "xterm-256color|xterm with 256 colors".
  std::string_view Names() const;

  // By place in the standard sections (see terminfo_places.h). Absent and cancelled
  // capabilities read as false, -1 and nullopt.
  bool Flag(std::size_t place) const;
  int Number(std::size_t place) const;
  std::optional<std::string_view> String(std::size_t place) const;
  std::size_t StringCount() const { return strings_.count; }

  bool ExtendedFlag(std::string_view name) const;
  int ExtendedNumber(std::string_view name) const;
  std::optional<std::string_view> ExtendedString(std::string_view name) const;

 private:
  // A run of `count` items of `width` bytes from `at`.
  struct Section {
    std::size_t at = 0;
    std::size_t count = 0;
    std::size_t width = 1;
  };
  // Where the extended capabilities' names start in their table.
  struct Extended {
    Section flags, numbers, strings, names;
    std::size_t table = 0;
    std::size_t tableSize = 0;
    std::size_t namesBase = 0;
  };

  explicit TerminfoEntry(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Lay();
  bool LayExtended(std::size_t at);
  int NumberAt(const Section& numbers, std::size_t index) const;
  std::optional<std::string_view> StringAt(const Section& offsets, std::size_t table,
                                           std::size_t index) const;
  // The place among the extended capabilities of `kind` named `name`.
  std::optional<std::size_t> ExtendedPlace(std::size_t firstName, std::size_t count,
                                           std::string_view name) const;

  std::string bytes_;
  std::size_t namesSize_ = 0;
  Section flags_, numbers_, strings_;
  std::size_t table_ = 0;
  Extended extended_;
};

}  // namespace lumeno::terminal
