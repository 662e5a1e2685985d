// Warnings about the input, gathered over the whole run and reported together: by default
// one line for each distinct change with its count and first place, with --verbose every
// place.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumeno::publish {

enum class WarningKind {
  kTransliterated,  // letters of another script put in Latin letters
  kQuestionMark,    // a character shown as "?"
  kMarkDropped,     // a combining mark left off
  kInvalidByte,     // a byte that is not valid in the file's encoding, shown as "?"
  kWrapped,         // a laid-out line wrapped
  kWordBroken,      // a word longer than a line broken across lines
  kOther,
};
inline constexpr std::size_t kWarningKinds = 7;

struct Warning {
  std::string file;
  std::uint32_t line = 0;  // from 1; 0 for the file as a whole
  std::uint32_t column = 0;
  WarningKind kind = WarningKind::kOther;
  std::string text;  // about this place
  // Warnings of one file with the same group are one change, reported once as `groupText`
  // with their count; an empty group is a change of its own.
  std::string group;
  std::string groupText;
  char32_t character = 0;  // counted as distinct characters of the group when not 0
};

// A warning that is a change of its own.
inline Warning SingleWarning(std::string file, std::uint32_t line, std::uint32_t column,
                             WarningKind kind, std::string text) {
  return {std::move(file), line, column, kind, std::move(text), {}, {}, 0};
}

// Every warning is counted; changes are kept once each, and with --verbose the first places
// are kept to be listed, so that any input, however bad, costs a bounded amount of memory.
class Diagnostics {
 public:
  static constexpr std::size_t kListed = 100'000;

  explicit Diagnostics(bool verbose = false) : verbose_(verbose) {}

  void Warn(Warning warning);
  // Every place counts.
  std::size_t count() const { return count_; }
  bool verbose() const { return verbose_; }
  // Whether a warning of `group` came from `file` already, so that a new one needs no text.
  bool HasGroup(const std::string& file, const std::string& group) const {
    return groupIndex_.contains({file, "=" + group});
  }
  bool empty() const { return count_ == 0; }

  // The changes (or with --verbose every place) as "FILE:LINE:COLUMN: warning: TEXT" ("error:"
  // when `asErrors`), file by file in the order they came and by place within a file, then
  // one summary line per file that had any.
  void Print(std::ostream& err, bool asErrors) const;

 private:
  struct Group {
    Warning first;
    std::size_t count = 0;
    std::set<char32_t> characters;
  };

  bool verbose_;
  std::size_t count_ = 0;
  std::vector<std::string> files_;  // in the order they came
  std::map<std::string, std::array<std::size_t, kWarningKinds>> perFile_;
  std::map<std::pair<std::string, std::string>, std::size_t> groupIndex_;
  std::vector<Group> groups_;
  std::vector<Warning> places_;  // kept only with --verbose
};

// "1 chapter", "2 chapters".
std::string Counted(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace lumeno::publish
