#include "terminal/terminal_codes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "terminal/capability_parameters.h"

namespace lumeno::terminal {
namespace {

// The final byte of a control sequence; the C library's isalpha would read its locale's
// tables, a page of their own.
bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A control string put together in place, from pieces and numbers in decimal digits (as
// std::to_string writes them): the codes are short, and some are made at every move.
class CodeText {
 public:
  // The pieces are a few bytes each: copied byte by byte, not through a call.
  CodeText& operator<<(std::string_view piece) {
    for (const char c : piece) *this << c;
    return *this;
  }
  CodeText& operator<<(char c) {
    if (size_ < sizeof bytes_) bytes_[size_++] = c;
    return *this;
  }
  CodeText& operator<<(int n) {
    char digits[11];
    char* const end = digits + sizeof digits;
    char* at = end;
    auto rest = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      *--at = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest > 0);
    if (n < 0) *--at = '-';
    return *this << std::string_view(at, static_cast<std::size_t>(end - at));
  }
  std::string str() const { return std::string(bytes_, size_); }

 private:
  char bytes_[48];  // the longest, a colour as red, green and blue, takes 19
  std::size_t size_ = 0;
};

// "ESC [ n final", with n counted from 1 where the capability says %i: the form of nearly
// every one-number capability, written without the parameter interpreter.
struct AnsiOneNumberForm {
  int offset = 0;  // added to n
  char final = 0;
  std::string operator()(int n) const {
    return (CodeText() << "\033[" << n + offset << final).str();
  }
};

std::optional<AnsiOneNumberForm> AnsiOneNumberFormOf(std::string_view cap) {
  constexpr std::string_view kFromOne = "\033[%i%p1%d";
  constexpr std::string_view kFromZero = "\033[%p1%d";
  const auto is = [cap](std::string_view form) {
    return cap.size() == form.size() + 1 && cap.starts_with(form) && IsAsciiLetter(cap.back());
  };
  if (is(kFromOne)) return AnsiOneNumberForm{1, cap.back()};
  if (is(kFromZero)) return AnsiOneNumberForm{0, cap.back()};
  return std::nullopt;
}

// Through the parameter interpreter, ready to send.
std::string Expanded(const std::string& capability, int first, int second = 0) {
  return WithoutPadding(ExpandCapability(capability, first, second));
}

std::string WithParameters(const std::string& capability, int first, int second = 0) {
  if (second == 0) {
    if (const std::optional<AnsiOneNumberForm> form = AnsiOneNumberFormOf(capability)) {
      return (*form)(first);
    }
  }
  return Expanded(capability, first, second);
}

// A capability of one number, made for moves and erasing: the ANSI form written directly,
// its form found once.
std::function<std::string(int)> OneNumberCode(const std::string& capability) {
  if (const std::optional<AnsiOneNumberForm> form = AnsiOneNumberFormOf(capability)) return *form;
  return [capability](int n) { return Expanded(capability, n); };
}

// The cursor addressing nearly every terminal has, "ESC [ row ; col H" counted from 1,
// written without going through the parameter interpreter.
std::string AnsiMove(int row, int col) {
  return (CodeText() << "\033[" << row + 1 << ';' << col + 1 << 'H').str();
}

// The two forms nearly every colour terminal has, "ESC[3Nm" for 8 colours and the
// 256-colour one that gives "ESC[9Nm" for 8-15, written without the interpreter.
std::string AnsiColor(const std::string& capability, char base, int color) {
  static const std::string k8Fore = "\033[3%p1%dm";
  static const std::string k8Back = "\033[4%p1%dm";
  static const std::string k256Fore =
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  static const std::string k256Back =
      "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  const bool eight = capability == (base == '3' ? k8Fore : k8Back);
  const bool wide = capability == (base == '3' ? k256Fore : k256Back);
  if (!(eight && color < 8) && !(wide && color < 16)) return {};
  std::string code = "\033[";
  if (color < 8) {
    code += base;
  } else {
    code += base == '3' ? "9" : "10";
  }
  code += static_cast<char>('0' + color % 8);
  code += 'm';
  return code;
}

// `base` is '3' for foregrounds, '4' for backgrounds.
[[gnu::cold]] std::vector<std::string> Colors(const std::string& ansi, const std::string& pc,
                                              int count, char base) {
  std::vector<std::string> codes;
  for (int color = 0; color < count; ++color) {
    if (std::string fast = AnsiColor(ansi, base, color); !fast.empty()) {
      codes.push_back(std::move(fast));
      continue;
    }
    // The older form numbers colours in the PC order, red and blue swapped.
    codes.push_back(ansi.empty() ? WithParameters(pc, PcToAnsi(color))
                                 : WithParameters(ansi, color));
  }
  return codes;
}

// The fixed 256-palette entry of each of the sixteen colours by ANSI number, as the code
// that sets it for `layer` (38 foregrounds, 48 backgrounds): made at compile time.
struct PaletteCode {
  std::array<char, 12> bytes{};
  std::size_t size = 0;
};
constexpr std::array<PaletteCode, 16> PaletteCodes(int layer) {
  std::array<PaletteCode, 16> codes{};
  for (std::size_t ansi = 0; ansi < codes.size(); ++ansi) {
    PaletteCode& code = codes[ansi];
    const auto put = [&code](int c) { code.bytes[code.size++] = static_cast<char>(c); };
    for (const char c : std::string_view("\033[")) put(c);
    put('0' + layer / 10);
    put('0' + layer % 10);
    for (const char c : std::string_view(";5;")) put(c);
    const int entry = kPcPalette256[PcToAnsi(static_cast<int>(ansi))];  // its own inverse
    if (entry >= 100) put('0' + entry / 100);
    if (entry >= 10) put('0' + entry / 10 % 10);
    put('0' + entry % 10);
    put('m');
  }
  return codes;
}
constexpr std::array<PaletteCode, 16> kPaletteFore = PaletteCodes(38);
constexpr std::array<PaletteCode, 16> kPaletteBack = PaletteCodes(48);

// The sixteen colours by ANSI number as exact values: fixed 256-palette entries, or red,
// green and blue themselves. `layer` is 38 for foregrounds, 48 for backgrounds.
[[gnu::cold]] std::vector<std::string> ExactColors(int layer, bool direct) {
  std::vector<std::string> codes;
  codes.reserve(16);
  for (int ansi = 0; ansi < 16; ++ansi) {
    if (!direct) {
      const PaletteCode& code =
          (layer == 38 ? kPaletteFore : kPaletteBack)[static_cast<std::size_t>(ansi)];
      codes.emplace_back(code.bytes.data(), code.size);
      continue;
    }
    const int rgb = kPcRgb[PcToAnsi(ansi)];  // the mapping is its own inverse
    CodeText code;
    code << "\033[" << layer << ";2;" << (rgb >> 16) << ';' << ((rgb >> 8) & 0xFF) << ';'
         << (rgb & 0xFF);
    codes.push_back((code << 'm').str());
  }
  return codes;
}

}  // namespace

std::string ClearSequence(const TerminalProfile& p) {
  std::string clear = WithoutPadding(p.clear);
  return clear.empty() ? "\033[H\033[2J" : clear;
}

std::string WithoutPadding(std::string_view capability) {
  std::string out;
  std::size_t at = 0;
  while (at < capability.size()) {
    const std::size_t start = capability.find("$<", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = capability.find('>', start);
    if (end == std::string_view::npos) break;
    out += capability.substr(at, start - at);
    at = end + 1;
  }
  out += capability.substr(at);
  return out;
}

// Once, at start-up: cold, so built for size in this file built for speed.
[[gnu::cold]] TerminalCodes CodesFor(const TerminalProfile& p, ColorDepth depth, Charset charset) {
  TerminalCodes codes;
  if (charset != Charset::Utf8) {
    // Box lines from the terminal's own line-drawing set where it has one.
    const bool lineDrawing = !p.smacs.empty() && !p.rmacs.empty();
    codes.glyphs = GlyphsFor(charset, lineDrawing ? std::string_view(p.acsc) : std::string_view());
    codes.smacs = WithoutPadding(p.smacs);
    codes.rmacs = WithoutPadding(p.rmacs);
  }
  if (p.cup == "\033[%i%p1%d;%p2%dH") {
    codes.cup = AnsiMove;
  } else {
    codes.cup = [cup = p.cup](int row, int col) { return WithParameters(cup, row, col); };
  }
  codes.sgr0 = WithoutPadding(p.sgr0);
  codes.op = WithoutPadding(p.op);
  codes.bold = WithoutPadding(p.bold);
  codes.rev = WithoutPadding(p.rev);
  codes.smul = WithoutPadding(p.smul);
  const int colors = depth == ColorDepth::Sixteen ? 16 : depth == ColorDepth::Eight ? 8 : 0;
  // Where the terminal can show them, the PC's own colours rather than the theme's.
  if (colors == 16 && (p.directColour || p.colors >= 256)) {
    codes.setaf = ExactColors(38, p.directColour);
    codes.setab = ExactColors(48, p.directColour);
  } else {
    codes.setaf = Colors(p.setaf, p.setf, colors, '3');
    codes.setab = Colors(p.setab, p.setb, colors, '4');
  }
  codes.setBoth = [fore = codes.setaf, back = codes.setab](int f, int b) {
    const auto& af = fore[static_cast<std::size_t>(f)];
    const auto& ab = back[static_cast<std::size_t>(b)];
    // Two SGR sequences become one: "ESC[3xm" and "ESC[4ym" give "ESC[3x;4ym".
    const auto sgr = [](const std::string& s) {
      return s.size() > 3 && s.compare(0, 2, "\033[") == 0 && s.back() == 'm' &&
             s.find('\033', 1) == std::string::npos;
    };
    std::string both;
    both.reserve(af.size() + ab.size());
    if (sgr(af) && sgr(ab)) {
      both.append(af, 0, af.size() - 1).append(1, ';').append(ab, 2);
    } else {
      both.append(af).append(ab);
    }
    return both;
  };
  if (colors == 0) codes.setBoth = nullptr;
  // Only where erased cells take the background colour set.
  if (p.backColorErase) {
    if (!p.ech.empty()) {
      codes.ech = OneNumberCode(p.ech);
    }
    codes.el = WithoutPadding(p.el);
  }
  if (!p.hpa.empty()) codes.hpa = OneNumberCode(p.hpa);
  if (!p.cuf.empty()) codes.cuf = OneNumberCode(p.cuf);
  codes.crlf = p.cr == "\r" && p.cud1 == "\n";
  codes.civis = WithoutPadding(p.civis);
  codes.cnorm = WithoutPadding(p.cnorm);
  codes.clear = ClearSequence(p);
  codes.clearTakesColour = p.backColorErase;
  codes.lastCellSafe = !p.autoMargins || p.deferredWrap;
  return codes;
}

}  // namespace lumeno::terminal
