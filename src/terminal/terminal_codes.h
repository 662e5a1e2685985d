// The control strings the screen writer sends, made ready from the terminal's profile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_charset.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_profile.h"

namespace lumeno::terminal {

// The terminal's control strings, ready to send (parameters filled in, padding removed).
struct TerminalCodes {
  std::function<std::string(int row, int col)> cup;  // cursor to a cell, 0-based
  std::string sgr0;                                  // attributes and colours off
  std::string op;                                    // the terminal's own colours back
  std::string bold;
  std::string rev;
  std::string smul;                // underline on
  std::vector<std::string> setaf;  // foreground, by ANSI colour number
  std::vector<std::string> setab;  // background, by ANSI colour number
  // Both colours in one sequence, by ANSI numbers; unset: setaf then setab.
  std::function<std::string(int fore, int back)> setBoth;
  // Erasing in the colours set (only where the terminal erases in them): `count` cells
  // from the cursor, which stays, and the rest of the row. Unset or empty: none.
  std::function<std::string(int count)> ech;
  std::string el;
  // Shorter moves within a row: to a column (0-based), and `count` cells to the right.
  std::function<std::string(int col)> hpa;
  std::function<std::string(int count)> cuf;
  bool crlf = false;  // carriage return and line feed go to the start of the next row
  // Each CP437 byte as the terminal shows it; unset: its UTF-8 glyph. Glyphs of the
  // line-drawing set go out between smacs and rmacs.
  std::optional<GlyphTable> glyphs;
  std::string smacs;
  std::string rmacs;
  std::string civis;  // cursor hidden
  std::string cnorm;  // cursor shown
  std::string clear;  // screen cleared, cursor top left
  // The clear fills the screen with the background colour set.
  bool clearTakesColour = false;
  // False where writing the bottom-right cell scrolls the screen (automatic margins without
  // the deferred wrap): that one cell is then never written.
  bool lastCellSafe = true;
};

// The codes for drawing in the colours `depth` uses, on a terminal of `charset`.
TerminalCodes CodesFor(const TerminalProfile& profile, ColorDepth depth,
                       Charset charset = Charset::Utf8);

// What clears the screen and puts the cursor top left, the ANSI form where the terminal
// names none.
std::string ClearSequence(const TerminalProfile& profile);

// A capability without its padding ("$<5>", "$<2*/>"): nothing here waits for a slow line.
std::string WithoutPadding(std::string_view capability);

}  // namespace lumeno::terminal
