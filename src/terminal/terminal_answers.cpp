#include "terminal/terminal_answers.h"

#include <algorithm>

namespace lumeno::terminal {
namespace {

constexpr char kEsc = '\033';
constexpr char kBel = '\a';
// More than every answer together: the rest would be keys, or a terminal gone wrong.
constexpr std::size_t kLongestAnswers = 4096;
// One answer, its introducer and terminator apart, and one name or value in it.
constexpr std::size_t kLongestAnswer = 256;
constexpr std::size_t kLongestText = 64;

// XTGETTCAP for each name on its own: a terminal that does not know one name ends the
// answer there, and some answer each name in a reply of its own anyway.
constexpr std::string_view kColoursQuestion =
    "\033P+q636F6C6F7273\033\\"  // "colors"
    "\033P+q524742\033\\"        // "RGB"
    "\033]4;255;?\033\\";        // the palette's last entry, there on 256 colours only
constexpr std::string_view kVersionQuestion = "\033[>0q";
constexpr std::string_view kDeviceAttributesQuestion = "\033[c";

bool Printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Text written as two hex digits a character; nullopt for anything else, or text that
// is not printable or longer than any name or value asked about.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0 || hex.size() > 2 * kLongestText) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
  }
  if (!Printable(text)) return std::nullopt;
  return text;
}

// A count of colours: one to eight digits.
std::optional<int> ColourCount(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  int count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  return count;
}

// "1+r" and name=value pairs in hex, separated by ";": the names known, the values asked.
void TakeCapabilities(std::string_view pairs, TerminalAnswers& answers) {
  while (!pairs.empty()) {
    const std::size_t end = std::min(pairs.find(';'), pairs.size());
    const std::string_view pair = pairs.substr(0, end);
    pairs.remove_prefix(std::min(end + 1, pairs.size()));
    const std::size_t equals = std::min(pair.find('='), pair.size());
    const std::optional<std::string> name = FromHex(pair.substr(0, equals));
    const std::optional<std::string> value =
        equals < pair.size() ? FromHex(pair.substr(equals + 1)) : std::string();
    if (!name || !value) return;
    if (*name == "colors") {
      if (const auto count = ColourCount(*value)) answers.colors = *count;
    } else if (*name == "RGB") {
      // A flag, or the bits of each of red, green and blue ("8", "8/8/8").
      answers.directColour = std::all_of(value->begin(), value->end(),
                                         [](char c) { return (c >= '0' && c <= '9') || c == '/'; });
    }
  }
}

// The body of a device control string (ESC P ... ST).
void TakeDeviceControl(std::string_view body, TerminalAnswers& answers) {
  if (body.starts_with("1+r")) {
    TakeCapabilities(body.substr(3), answers);
  } else if (body.starts_with(">|")) {
    const std::string_view version = body.substr(2);
    if (!version.empty() && version.size() <= kLongestText) answers.version = version;
  }
}

// The body of an operating system command (ESC ] ... ST or BEL).
void TakeOperatingSystemCommand(std::string_view body, TerminalAnswers& answers) {
  // The palette has an entry 255 when it answers with the entry's colour.
  if (body.starts_with("4;255;") && body.size() > 6) {
    answers.colors = std::max(answers.colors.value_or(0), 256);
  }
}

// A string sequence's body and the place after its terminator; nullopt when it has no
// terminator within kLongestAnswer, or holds anything but printable ASCII.
struct Body {
  std::string_view text;
  std::size_t next = 0;
};
std::optional<Body> StringBody(std::string_view s, std::size_t start, bool belEnds) {
  for (std::size_t i = start; i < s.size() && i - start <= kLongestAnswer; ++i) {
    if (s[i] == kEsc) {
      if (i + 1 < s.size() && s[i + 1] == '\\') return Body{s.substr(start, i - start), i + 2};
      return std::nullopt;
    }
    if (belEnds && s[i] == kBel) return Body{s.substr(start, i - start), i + 1};
    if (s[i] < 0x20 || s[i] >= 0x7F) return std::nullopt;
  }
  return std::nullopt;
}

// ESC [ ? digits and semicolons c: the primary device attributes.
bool DeviceAttributesAt(std::string_view s) {
  if (!s.starts_with("\033[?")) return false;
  for (std::size_t i = 3; i < s.size() && i < kLongestAnswer; ++i) {
    if (s[i] == 'c') return i > 3;
    if ((s[i] < '0' || s[i] > '9') && s[i] != ';') return false;
  }
  return false;
}

}  // namespace

std::string QuestionText(const TerminalQuestions& questions) {
  if (!questions.any()) return {};
  std::string text;
  if (questions.colours) text += kColoursQuestion;
  if (questions.version) text += kVersionQuestion;
  return text + std::string(kDeviceAttributesQuestion);
}

TerminalAnswers AnswersFrom(std::string_view s) {
  TerminalAnswers answers;
  s = s.substr(0, kLongestAnswers);
  std::size_t at = 0;
  while ((at = s.find(kEsc, at)) != std::string_view::npos && at + 1 < s.size()) {
    const char kind = s[at + 1];
    if (kind == 'P' || kind == ']') {
      if (const auto body = StringBody(s, at + 2, kind == ']')) {
        if (kind == 'P') {
          TakeDeviceControl(body->text, answers);
        } else {
          TakeOperatingSystemCommand(body->text, answers);
        }
        at = body->next;
        continue;
      }
    } else if (kind == '[' && DeviceAttributesAt(s.substr(at))) {
      // Answers come in the order asked: what follows is no answer of ours.
      answers.complete = true;
      break;
    }
    ++at;
  }
  return answers;
}

}  // namespace lumeno::terminal
