// What a terminal says of itself when asked, where its type's entry may tell less than it
// can do: how many colours it has (XTGETTCAP for `colors` and `RGB`, and whether its
// palette has an entry 255), and its name and version (XTVERSION). The answers are outside
// input: bounded and checked before they count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::terminal {

struct TerminalQuestions {
  bool colours = false;
  bool version = false;
  bool any() const { return colours || version; }
};

// The questions, then a request for the device attributes that every terminal answers, and
// answers in order: its answer closes the others. Empty when nothing is asked.
std::string QuestionText(const TerminalQuestions& questions);

struct TerminalAnswers {
  std::optional<int> colors;  // the number of colours the terminal reported
  bool directColour = false;  // it takes colours as red, green and blue
  std::string version;        // the XTVERSION text, such as "XTerm(379)"; empty: none
  bool complete = false;      // the device attributes came: nothing more is to come
  bool operator==(const TerminalAnswers&) const = default;
};

// Whatever the answers in `bytes` say; anything else in them (keys typed meanwhile, an
// answer that does not parse) is passed over.
TerminalAnswers AnswersFrom(std::string_view bytes);

}  // namespace lumeno::terminal
