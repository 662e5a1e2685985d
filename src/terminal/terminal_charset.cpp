#include "terminal/terminal_charset.h"

#include <optional>

#include "core/cp437.h"
#include "core/utf8.h"

namespace lumeno::terminal {
namespace {

// The nearest ASCII character of every CP437 glyph outside ASCII: bytes 0x00-0x1F, then
// 0x7F, then 0x80-0xFF.
constexpr std::string_view kAsciiLow = " oo*****ooo*****><|!PS-|^v><L-^v";
constexpr char kAsciiDel = '^';
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

// Bytes 0x20 to 0x7E stand for themselves; the others index the tables. Box corner 0xC9 is entry
// 0xC9 - 0x80 = 73 of kAsciiHigh, a '+'. The tables must keep their 32 and 128 entries, or bytes
// shift to wrong characters.
char AsciiOf(std::uint8_t byte) {
  if (byte < 0x20) return kAsciiLow[byte];
  if (byte == 0x7F) return kAsciiDel;
  if (byte >= 0x80) return kAsciiHigh[byte - 0x80];
  return static_cast<char>(byte);
}

// The VT100 line-drawing name of a glyph, where the set has one. Only the names of the
// VT100's own set: the arrows and the block that some descriptions add are not drawn by
// every terminal that claims them (nor by converters in between), and ASCII does as well.
std::optional<char> LineDrawingName(char32_t ch) {
  // Double and mixed lines share the name of the single line of the same shape, so U+2554 and
  // U+250C both give 'l'.
  switch (ch) {
    case U'\u250c':
    case U'\u2554':
    case U'\u2553':
    case U'\u2552':
      return 'l';
    case U'\u2510':
    case U'\u2557':
    case U'\u2556':
    case U'\u2555':
      return 'k';
    case U'\u2514':
    case U'\u255a':
    case U'\u2559':
    case U'\u2558':
      return 'm';
    case U'\u2518':
    case U'\u255d':
    case U'\u255c':
    case U'\u255b':
      return 'j';
    case U'\u2500':
    case U'\u2550':
      return 'q';
    case U'\u2502':
    case U'\u2551':
      return 'x';
    case U'\u251c':
    case U'\u2560':
    case U'\u255e':
    case U'\u255f':
      return 't';
    case U'\u2524':
    case U'\u2563':
    case U'\u2561':
    case U'\u2562':
      return 'u';
    case U'\u2534':
    case U'\u2569':
    case U'\u2567':
    case U'\u2568':
      return 'v';
    case U'\u252c':
    case U'\u2566':
    case U'\u2564':
    case U'\u2565':
      return 'w';
    case U'\u253c':
    case U'\u256c':
    case U'\u256a':
    case U'\u256b':
      return 'n';
    // The three shades become one here, as the set has a single checkerboard.
    case U'\u2591':
    case U'\u2592':
    case U'\u2593':
      return 'a';
    case U'\u2666':
      return '`';
    case U'\u00b0':
      return 'f';
    case U'\u00b1':
      return 'g';
    case U'\u2022':
    case U'\u2219':
    case U'\u00b7':
      return '~';
    case U'\u2264':
      return 'y';
    case U'\u2265':
      return 'z';
    case U'\u03c0':
      return '{';
    case U'\u00a3':
      return '}';
    default:
      return std::nullopt;
  }
}

// The character acsc gives for a line-drawing name, if the terminal has it.
std::optional<char> FromAcsc(std::string_view acsc, char name) {
  // Steps by pairs, so a character to send is not mistaken for a name: in "l1q2" the name 'q'
  // gives '2'. An odd character at the end is ignored.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == name) return acsc[i + 1];
  }
  return std::nullopt;
}

// In this range the Latin-1 byte equals the code point, which lets GlyphsFor send it by a plain
// cast.
bool Latin1Has(char32_t ch) {
  return ch >= 0xA0 && ch <= 0xFF;
}

bool SaysUtf8(std::string_view words) {
  for (std::size_t i = 0; i + 4 <= words.size(); ++i) {
    const auto lower = [&](std::size_t k) {
      const char c = words[i + k];
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    if (lower(0) == 'u' && lower(1) == 't' && lower(2) == 'f') {
      if (lower(3) == '8') return true;
      // The loop guarantees only four characters, so the fifth needs its own check before it is
      // read.
      if (lower(3) == '-' && i + 5 <= words.size() && words[i + 4] == '8') return true;
    }
  }
  return false;
}

bool SaysLatin1(std::string_view words) {
  return words.find("8859-1") != std::string_view::npos ||
         words.find("8859-15") != std::string_view::npos ||
         words.find("88591") != std::string_view::npos ||
         words.find("885915") != std::string_view::npos ||
         words.find("atin1") != std::string_view::npos;
}

}  // namespace

Charset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* words = nullptr;
  for (const char* candidate : {lcAll, lcCtype, lang}) {
    // An empty variable counts as unset. The first one with text decides alone: LC_ALL=C gives
    // Ascii even when LANG names UTF-8.
    if (candidate != nullptr && *candidate != '\0') {
      words = candidate;
      break;
    }
  }
  if (words == nullptr) return Charset::Ascii;
  if (SaysUtf8(words)) return Charset::Utf8;
  if (SaysLatin1(words)) return Charset::Latin1;
  return Charset::Ascii;
}

GlyphTable GlyphsFor(Charset charset, std::string_view acsc) {
  GlyphTable glyphs;
  // An int, because a std::uint8_t would wrap to 0 before reaching 256.
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs[static_cast<std::size_t>(byte)];
    const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    if (charset == Charset::Utf8) {
      AppendUtf8(glyph.bytes, ch);
    } else if (ch < 0x80) {
      glyph.bytes = std::string(1, static_cast<char>(ch));
    } else if (charset == Charset::Latin1 && Latin1Has(ch)) {
      // Comes before line drawing, so on Latin-1 the degree sign goes out as 0xB0 without
      // switching sets.
      glyph.bytes = std::string(1, static_cast<char>(ch));
    } else if (const auto name = LineDrawingName(ch); name && FromAcsc(acsc, *name)) {
      glyph.bytes = std::string(1, *FromAcsc(acsc, *name));
      glyph.lineDrawing = true;
    } else {
      glyph.bytes = std::string(1, AsciiOf(static_cast<std::uint8_t>(byte)));
    }
  }
  return glyphs;
}

namespace {

void AppendByTable(std::string& out, std::string_view cp437, const GlyphTable& glyphs) {
  for (const char byte : cp437) out += glyphs[static_cast<std::uint8_t>(byte)].bytes;
}

}  // namespace

std::string PlainText(std::string_view cp437, Charset charset) {
  if (charset == Charset::Utf8) return Cp437ToUtf8(cp437);
  std::string out;
  AppendByTable(out, cp437, GlyphsFor(charset));
  return out;
}

std::string PlainLines(const std::vector<std::string>& cp437, Charset charset) {
  // All the lines into one text made once (a glyph takes three bytes at most in UTF-8, the
  // charset of nearly every terminal), with no text of its own for each line; another
  // charset's table is made once for them all.
  std::size_t longest = 0;
  for (const std::string& line : cp437) longest += line.size() * 3 + 1;
  std::string text;
  text.reserve(longest);
  // No table kept aside for UTF-8: an empty one would still be cleared, all 256 glyphs.
  if (charset == Charset::Utf8) {
    for (const std::string& line : cp437) {
      AppendCp437Utf8(text, line);
      text += '\n';
    }
    return text;
  }
  const GlyphTable glyphs = GlyphsFor(charset);
  for (const std::string& line : cp437) {
    AppendByTable(text, line, glyphs);
    text += '\n';
  }
  return text;
}

}  // namespace lumeno::terminal
