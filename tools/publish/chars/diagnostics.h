// Warnings about the input, gathered over the whole run and reported together: by default
// one line for each change (the same change at many places once, with its count and first
// places), about a screenful in all; with --verbose every place as it is found.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lumeno::publish {

enum class WarningKind {
  kTransliterated,  // letters of another script put in Latin letters
  kQuestionMark,    // a character shown as "?"
  kMarkDropped,     // a combining mark left off
  kInvisible,       // an invisible format character left off
  kInvalidByte,     // a byte that is not valid in the file's encoding, shown as "?"
  kUnpaired,        // half of a UTF-16 pair without the other, shown as "?"
  kWrapped,         // a laid-out line wrapped
  kWordBroken,      // a word longer than a line broken across lines
  kOther,
};
inline constexpr std::size_t kWarningKinds = 9;

struct Warning {
  std::string file;
  std::uint32_t line = 0;  // from 1; 0 for the file as a whole
  std::uint32_t column = 0;
  WarningKind kind = WarningKind::kOther;
  std::string text;  // about this place
  // Warnings of one file with the same group are one change, reported once as `groupText`
  // with their count. Without a group, the warnings of one file with the same text are.
  std::string group;
  std::string groupText;
  char32_t character = 0;  // counted as distinct characters of the group when not 0
  // A group of one block's characters: while they are all one character, its own text
  // says more than the group's.
  bool textWhenOne = false;
};

// A warning that is a change of its own, or one with others of the same text.
inline Warning SingleWarning(std::string file, std::uint32_t line, std::uint32_t column,
                             WarningKind kind, std::string text) {
  return {std::move(file), line, column, kind, std::move(text), {}, {}, 0};
}

// Where --verbose lists every place.
struct Listing {
  std::ostream& out;
  bool asErrors;
};

// Every warning is counted; a change is kept once with its first places, and with --verbose
// the places are printed as they come, sorted a window at a time, so that any input,
// however bad, costs a bounded amount of memory.
class Diagnostics {
 public:
  static constexpr std::size_t kShownChanges = 15;  // by default, of all files together
  static constexpr std::size_t kShownFiles = 6;     // summary lines, the rest summed up
  static constexpr std::size_t kShownPlaces = 5;    // of a change
  static constexpr std::size_t kWindow = 10'000;    // places sorted together with --verbose

  Diagnostics() = default;
  // Every place printed on `listing` as it is found.
  explicit Diagnostics(Listing listing) : listing_(listing) {}
  Diagnostics(Diagnostics&&) = default;
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;
  ~Diagnostics() = default;

  void Warn(Warning warning);
  // Every place counts.
  std::size_t count() const { return count_; }
  bool verbose() const { return listing_.has_value(); }
  // Whether a warning of `group` came from `file` already, so that a new one needs no text.
  bool HasGroup(const std::string& file, const std::string& group) const {
    return groupIndex_.contains({file, "=" + group});
  }
  bool empty() const { return count_ == 0; }

  // The changes (or with --verbose the places not printed yet) as "FILE:LINE:COLUMN:
  // warning: TEXT" ("error:" when `asErrors`), file by file in the order they came and by
  // place within a file, then one summary line per file that had any.
  void Print(std::ostream& err, bool asErrors);

 private:
  struct Place {
    std::uint32_t line;
    std::uint32_t column;
    auto operator<=>(const Place&) const = default;
  };
  // Code points as a bitmap of the 256-point pages they fall in: a block's characters are
  // a few pages.
  class CodePoints {
   public:
    void Insert(char32_t ch);
    std::size_t size() const { return size_; }

   private:
    std::map<char32_t, std::bitset<256>> pages_;
    std::size_t size_ = 0;
  };
  struct Group {
    Warning first;
    std::size_t count = 0;
    CodePoints characters;
    std::vector<Place> places;  // the first kShownPlaces, in order
    bool morePlaces = false;    // than those
  };

  std::size_t FileIndex(const std::string& file);
  void Flush();

  std::optional<Listing> listing_;
  std::size_t count_ = 0;
  std::vector<std::string> files_;  // in the order they came
  std::map<std::string, std::size_t> fileIndex_;
  std::vector<std::array<std::size_t, kWarningKinds>> perFile_;
  std::map<std::pair<std::string, std::string>, std::size_t> groupIndex_;
  std::vector<Group> groups_;
  std::vector<std::pair<std::size_t, Warning>> window_;  // with --verbose, by file index
};

// "1 chapter", "2 chapters".
std::string Counted(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace lumeno::publish
