/*
 * Turns a terminfo-style capability string and two integers into the bytes to send, by running the
 * string as a small stack program. Next cuts the string into steps, and ExpandCapability carries
 * each one out on a Machine that lives for a single call, so nothing is remembered between
 * expansions. Conditionals build no tree: Skip scans forward with the same Next, which keeps
 * skipped and executed text cut at the same boundaries. Malformed operations become unknown steps
 * that send nothing, while a capability that needs a string parameter or grows too long expands to
 * an empty string.
 */
#include "terminal/capability_parameters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace lumeno::terminal {
namespace {

// Bounds for capabilities from a damaged entry: a field width, and an expansion that no
// control string reaches.
constexpr int kWidest = 256;
constexpr std::size_t kLongest = 4096;
// Values pushed onto a full stack are dropped.
constexpr std::size_t kStackDepth = 20;
constexpr long long kLargestConstant = std::numeric_limits<int>::max();

// A printf conversion: %[[:]flags][width[.precision]][doxXs].
struct Conversion {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zeros = false;
  int width = 0;
  // Negative means that no precision was given. That differs from 0, which prints no digits for
  // the value 0 and, like any precision, turns zero padding off.
  int precision = -1;
  char kind = 'd';
};

// One step of a capability: a byte sent as it is, or one %-operation.
struct Step {
  enum Kind {
    kLiteral,
    kPercent,    // %%
    kPrint,      // %d, %x, %02d ...
    kCharacter,  // %c
    kParameter,  // %p1 .. %p9
    kSet,        // %Pa, %PA
    kGet,        // %ga, %gA
    kConstant,   // %'c', %{12}
    kLength,     // %l: the length of a string parameter
    kBinary,     // %+ %- %* %/ %m %& %| %^ %= %> %< %A %O
    kUnary,      // %! %~
    kIncrement,  // %i: the first two parameters counted from 1
    kIf,         // %?
    kThen,       // %t
    kElse,       // %e
    kEndIf,      // %;
    kUnknown,
  };
  Kind kind = kLiteral;
  // Bytes of the capability that the step covers. Next gives at least 1 and never reaches past the
  // end, and the loops over steps rely on this to advance and to stop.
  std::size_t length = 1;
  char op = 0;  // the operator, or the variable's letter
  // The parameter's number, 1 to 9, or the constant pushed.
  int value = 0;
  Conversion conversion;
};

Step Make(Step::Kind kind, std::size_t length, char op = 0, int value = 0) {
  Step step;
  step.kind = kind;
  step.length = length;
  step.op = op;
  step.value = value;
  return step;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Digits from `at` as a number no larger than kWidest (more is cut to it).
int Digits(std::string_view s, std::size_t& at) {
  int value = 0;
  while (at < s.size() && IsDigit(s[at])) {
    value = value * 10 + (s[at] - '0');
    // Cut after each digit, so that a long row of digits cannot overflow: 256 followed by a 9
    // makes 2569, which goes back to 256.
    if (value > kWidest) value = kWidest;
    ++at;
  }
  return value;
}

// Reads the conversion whose '%' is at `start`; Next has checked that a character follows it. For
// "%02d" the 0 sets `zeros`, the width becomes 2 and the length 4.
Step PrintStep(std::string_view s, std::size_t start) {
  Step step = Make(Step::kPrint, 0);
  Conversion& c = step.conversion;
  std::size_t at = start + 1;
  // After ':' any flag may follow; without it '-' and '+' are operators.
  const bool anyFlag = s[at] == ':';
  if (anyFlag) ++at;
  for (; at < s.size(); ++at) {
    const char f = s[at];
    if (f == '#') {
      c.alternate = true;
    } else if (f == ' ') {
      c.space = true;
    } else if (anyFlag && f == '-') {
      c.left = true;
    } else if (anyFlag && f == '+') {
      c.plus = true;
    } else {
      break;
    }
  }
  for (; at < s.size() && s[at] == '0'; ++at) c.zeros = true;
  c.width = Digits(s, at);
  if (at < s.size() && s[at] == '.') {
    ++at;
    c.precision = Digits(s, at);
  }
  // The string ended before a conversion letter: all that is left becomes one unknown step, so
  // none of it is sent.
  if (at >= s.size()) return Make(Step::kUnknown, s.size() - start);
  const char kind = s[at];
  if (kind != 'd' && kind != 'o' && kind != 'x' && kind != 'X' && kind != 's') {
    // Only the '%' and the character after it are passed over; reading goes on right behind them.
    return Make(Step::kUnknown, 2);
  }
  c.kind = kind;
  step.length = at + 1 - start;
  return step;
}

// The step at `at`.
Step Next(std::string_view s, std::size_t at) {
  // `at` must lie inside `s`; callers test that before each call.
  if (s[at] != '%') return Make(Step::kLiteral, 1);
  if (at + 1 >= s.size()) return Make(Step::kUnknown, 1);
  const char c = s[at + 1];
  const std::size_t rest = s.size() - at;
  switch (c) {
    case '%':
      return Make(Step::kPercent, 2);
    case 'c':
      return Make(Step::kCharacter, 2);
    case 'p':
      if (rest >= 3 && s[at + 2] >= '1' && s[at + 2] <= '9') {
        return Make(Step::kParameter, 3, 0, s[at + 2] - '0');
      }
      return Make(Step::kUnknown, 2);
    case 'P':
    case 'g':
      // Only letters pass, because Machine::Variable turns them into array indexes without a check
      // of its own.
      if (rest >= 3 && IsLetter(s[at + 2])) {
        return Make(c == 'P' ? Step::kSet : Step::kGet, 3, s[at + 2]);
      }
      return Make(Step::kUnknown, 2);
    case '\'':
      if (rest >= 4 && s[at + 3] == '\'') {
        // Through an unsigned byte, so that a character above 127 gives 128 to 255 even where char
        // is signed.
        return Make(Step::kConstant, 4, 0, static_cast<std::uint8_t>(s[at + 2]));
      }
      return Make(Step::kUnknown, 2);
    case '{': {
      std::size_t end = at + 2;
      long long value = 0;
      for (; end < s.size() && IsDigit(s[end]); ++end) {
        // Held at the largest int after each digit, so that neither this sum nor the cast below
        // can overflow. "%{12}" gives the value 12 and the length 5.
        value = std::min(value * 10 + (s[end] - '0'), kLargestConstant);
      }
      if (end >= s.size() || s[end] != '}') return Make(Step::kUnknown, 2);
      return Make(Step::kConstant, end + 1 - at, 0, static_cast<int>(value));
    }
    case 'l':
      return Make(Step::kLength, 2);
    case '+':
    case '-':
    case '*':
    case '/':
    case 'm':
    case '&':
    case '|':
    case '^':
    case '=':
    case '>':
    case '<':
    case 'A':
    case 'O':
      return Make(Step::kBinary, 2, c);
    case '!':
    case '~':
      return Make(Step::kUnary, 2, c);
    case 'i':
      return Make(Step::kIncrement, 2);
    case '?':
      return Make(Step::kIf, 2);
    case 't':
      return Make(Step::kThen, 2);
    case 'e':
      return Make(Step::kElse, 2);
    case ';':
      return Make(Step::kEndIf, 2);
    default:
      return PrintStep(s, at);
  }
}

// Arithmetic as the two's complement of 32 bits, never undefined.
int Wrapped(long long value) {
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

int Apply(char op, int x, int y) {
  // In 64 bits no sum, difference or product of two ints overflows, nor does the smallest int
  // divided by -1; Wrapped then brings the result back to 32 bits.
  const long long a = x;
  const long long b = y;
  switch (op) {
    case '+':
      return Wrapped(a + b);
    case '-':
      return Wrapped(a - b);
    case '*':
      return Wrapped(a * b);
    case '/':
      // Division by zero, and the remainder below, give 0 instead of undefined behaviour.
      return y == 0 ? 0 : Wrapped(a / b);
    case 'm':
      return y == 0 ? 0 : Wrapped(a % b);
    case '&':
      return x & y;
    case '|':
      return x | y;
    case '^':
      return x ^ y;
    case '=':
      return x == y;
    case '>':
      return x > y;
    case '<':
      return x < y;
    case 'A':
      return x != 0 && y != 0;
    default:  // 'O'
      return x != 0 || y != 0;
  }
}

std::string InBase(unsigned long long value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  // The body runs once even for 0, which gives "0". Digits come out lowest first, hence the
  // insertion at the front.
  do {
    out.insert(out.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

void Print(std::string& out, const Conversion& c, int value) {
  std::string sign;
  std::string digits;
  if (c.kind == 'd') {
    // Widened first, since the smallest int has no positive counterpart among ints.
    const long long v = value;
    digits = InBase(static_cast<unsigned long long>(v < 0 ? -v : v), 10, false);
    sign = v < 0 ? "-" : c.plus ? "+" : c.space ? " " : "";
  } else {
    const auto bits = static_cast<std::uint32_t>(value);
    digits = InBase(bits, c.kind == 'o' ? 8 : 16, c.kind == 'X');
    if (c.alternate && c.kind != 'o' && bits != 0) sign = c.kind == 'X' ? "0X" : "0x";
  }
  if (c.precision == 0 && value == 0) digits.clear();
  if (c.precision > 0 && digits.size() < static_cast<std::size_t>(c.precision)) {
    digits.insert(0, static_cast<std::size_t>(c.precision) - digits.size(), '0');
  }
  // Comes after the precision, whose zeros may already supply the leading 0: 8 under "%#.3o" is
  // "010" and gets no other.
  if (c.kind == 'o' && c.alternate && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
  const std::size_t width = static_cast<std::size_t>(c.width);
  const std::size_t shown = sign.size() + digits.size();
  const std::size_t pad = width > shown ? width - shown : 0;
  if (c.left) {
    out += sign + digits;
    out.append(pad, ' ');
  } else if (c.zeros && c.precision < 0) {
    // The sign goes before the zeros: -5 under "%04d" becomes "-005".
    out += sign;
    out.append(pad, '0');
    out += digits;
  } else {
    out.append(pad, ' ');
    out += sign + digits;
  }
}

// From just after a %t whose condition failed (`toElse`) or a %e: past the matching %e or
// %; of the same %?.
std::size_t Skip(std::string_view s, std::size_t at, bool toElse) {
  // Counts the %? opened inside the skipped text, so that their %e and %; are not taken for the
  // ones sought. Without a match the scan ends at the end of the string.
  int depth = 0;
  while (at < s.size()) {
    const Step step = Next(s, at);
    at += step.length;
    if (step.kind == Step::kIf) {
      ++depth;
    } else if (step.kind == Step::kEndIf) {
      if (depth == 0) return at;
      --depth;
    } else if (step.kind == Step::kElse && toElse && depth == 0) {
      return at;
    }
  }
  return at;
}

// Looks through the whole capability, branches that would not run included, as only integers can
// be supplied.
bool TakesAString(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const Step step = Next(s, at);
    if (step.kind == Step::kLength) return true;
    if (step.kind == Step::kPrint && step.conversion.kind == 's') return true;
    at += step.length;
  }
  return false;
}

class Machine {
 public:
  void Push(int value) {
    if (depth_ < stack_.size()) stack_[depth_++] = value;
  }
  // An empty stack gives 0.
  int Pop() { return depth_ == 0 ? 0 : stack_[--depth_]; }
  int& Variable(char letter) {
    return letter >= 'a' ? dynamic_[static_cast<std::size_t>(letter - 'a')]
                         : fixed_[static_cast<std::size_t>(letter - 'A')];
  }

  // ExpandCapability sets the first two; the others read as 0.
  std::array<int, 9> parameters{};

 private:
  std::array<int, kStackDepth> stack_{};
  std::size_t depth_ = 0;
  std::array<int, 26> dynamic_{};
  std::array<int, 26> fixed_{};
};

}  // namespace

// With 4 and 9, "\033[%i%p1%d;%p2%dH" becomes "\033[5;10H": %i raises both parameters before they
// are pushed and printed.
std::string ExpandCapability(std::string_view capability, int first, int second) {
  if (capability.empty() || TakesAString(capability)) return {};
  Machine m;
  m.parameters[0] = first;
  m.parameters[1] = second;
  std::string out;
  for (std::size_t at = 0; at < capability.size();) {
    const Step step = Next(capability, at);
    if (step.kind == Step::kLiteral) out += capability[at];
    // Moved on before the switch, because Skip starts just after the %t or %e and its result
    // replaces `at`.
    at += step.length;
    switch (step.kind) {
      case Step::kPercent:
        out += '%';
        break;
      case Step::kPrint:
        Print(out, step.conversion, m.Pop());
        break;
      case Step::kCharacter: {
        // A zero byte would end the string on the way out: 0200 stands for it, which a
        // terminal of seven bits takes as the same.
        const auto byte = static_cast<char>(m.Pop());
        out += byte == 0 ? '\x80' : byte;
        break;
      }
      case Step::kParameter:
        m.Push(m.parameters[static_cast<std::size_t>(step.value - 1)]);
        break;
      case Step::kSet:
        m.Variable(step.op) = m.Pop();
        break;
      case Step::kGet:
        m.Push(m.Variable(step.op));
        break;
      case Step::kConstant:
        m.Push(step.value);
        break;
      case Step::kBinary: {
        // The right operand was pushed last and comes off first: "%p1%{8}%-" with 10 computes 10 -
        // 8.
        const int y = m.Pop();
        const int x = m.Pop();
        m.Push(Apply(step.op, x, y));
        break;
      }
      case Step::kUnary: {
        const int x = m.Pop();
        m.Push(step.op == '!' ? x == 0 : ~x);
        break;
      }
      case Step::kIncrement:
        m.parameters[0] = Wrapped(static_cast<long long>(m.parameters[0]) + 1);
        m.parameters[1] = Wrapped(static_cast<long long>(m.parameters[1]) + 1);
        break;
      case Step::kThen:
        // A failed condition resumes after its %e, where an else-if tests its own condition, or
        // after %; if there is no %e.
        if (m.Pop() == 0) at = Skip(capability, at, true);
        break;
      case Step::kElse:
        // Reached by running only when the branch before it was taken, so every remaining
        // alternative up to the matching %; is passed over.
        at = Skip(capability, at, false);
        break;
      default:  // literals, %? and %; and what no terminal sends
        break;
    }
    // Tested after each step, so the text overshoots by one step's output at most; it is then
    // dropped whole, as a cut control string could leave the terminal waiting for its end.
    if (out.size() > kLongest) return {};
  }
  return out;
}

}  // namespace lumeno::terminal
