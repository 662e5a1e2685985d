// What the terminal takes as characters, and each code page 437 glyph in it: UTF-8, or on a
// terminal that does not decode UTF-8 its own character set (Latin-1 or ASCII) with its
// line-drawing set for the box lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::terminal {

enum class Charset { Utf8, Latin1, Ascii };

// What the locale's words say (the first set of LC_ALL, LC_CTYPE and LANG): UTF-8, Latin-1,
// or Ascii for anything else (C, POSIX, unset). Needs no locale files.
Charset LocaleCharset(const char* lcAll, const char* lcCtype, const char* lang);

struct Glyph {
  std::string bytes;         // what to send
  bool lineDrawing = false;  // in the terminal's line-drawing set (between smacs and rmacs)
};
using GlyphTable = std::array<Glyph, 256>;

// Each CP437 byte as the terminal shows it. `acsc` is the terminal's table of line-drawing
// characters (pairs: the VT100 name, then the character to send); empty where it has none
// or where it is not used.
GlyphTable GlyphsFor(Charset charset, std::string_view acsc = {});

// CP437 text for the plain screen, without line drawing.
std::string PlainText(std::string_view cp437, Charset charset);
// CP437 lines for the plain screen, each with its new line.
std::string PlainLines(const std::vector<std::string>& cp437, Charset charset);

}  // namespace lumeno::terminal
