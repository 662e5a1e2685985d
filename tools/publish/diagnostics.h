// Warnings about the input, gathered over the whole run and reported together.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lumeno::publish {

enum class WarningKind {
  kQuestionMark,  // a character shown as "?"
  kMarkDropped,   // a combining mark left off
  kWrapped,       // a preformatted line wrapped
  kOther,
};

struct Warning {
  std::string file;
  std::uint32_t line = 0;  // from 1; 0 for the file as a whole
  std::uint32_t column = 0;
  WarningKind kind = WarningKind::kOther;
  std::string text;
};

// Every warning is counted; the first ones are kept to be listed, so that any input, however
// bad, costs a bounded amount of memory.
class Diagnostics {
 public:
  static constexpr std::size_t kListed = 100'000;

  void Warn(Warning warning);
  // The same, the text made only when the warning is listed: a flood of warnings costs
  // their counting alone.
  template <typename MakeText>
  void Warn(const std::string& file, std::uint32_t line, std::uint32_t column, WarningKind kind,
            MakeText&& makeText) {
    if (Count(file, kind)) listed_.push_back({file, line, column, kind, makeText()});
  }
  std::size_t count() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The kept warnings as "FILE:LINE:COLUMN: warning: TEXT" (or "error:" when `asErrors`), a
  // line saying how many more there are, then one summary line per file that had any.
  void Print(std::ostream& err, bool asErrors) const;

 private:
  // Counts a warning; whether it is to be listed.
  bool Count(const std::string& file, WarningKind kind);

  struct FileCounts {
    std::string file;
    std::array<std::size_t, 4> byKind{};
  };

  std::vector<Warning> listed_;
  std::vector<FileCounts> files_;  // in the order they first warned
  std::map<std::string, std::size_t, std::less<>> fileIndex_;
  std::size_t last_ = 0;  // the file that warned last, most often the next one too
  std::size_t count_ = 0;
};

// "1 chapter", "2 chapters".
std::string Counted(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace lumeno::publish
