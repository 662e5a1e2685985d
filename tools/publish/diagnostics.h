// Warnings about the input, gathered over the whole run and reported together.
#pragma once

#include <cstdint>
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

class Diagnostics {
 public:
  void Warn(Warning warning) { warnings_.push_back(std::move(warning)); }
  const std::vector<Warning>& warnings() const { return warnings_; }
  bool empty() const { return warnings_.empty(); }

  // Every warning as "FILE:LINE:COLUMN: warning: TEXT" (or "error:" when `asErrors`), then
  // one summary line per file that had any.
  void Print(std::ostream& err, bool asErrors) const;

 private:
  std::vector<Warning> warnings_;
};

// "1 chapter", "2 chapters".
std::string Counted(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace lumeno::publish
