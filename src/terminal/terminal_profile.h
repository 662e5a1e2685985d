// What the viewer needs to know of a terminal type: the strings it sends and the keys it
// reads, in terminfo's own notation (parameters as %p1 and so on, padding as $<..>).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/input_event.h"

namespace lumeno::terminal {

// A key the terminal sends as a string of its own.
struct KeyString {
  std::string bytes;
  Key key = Key::Char;
  bool operator==(const KeyString&) const = default;
};

struct TerminalProfile {
  std::string cup;    // cursor to row, column (0-based parameters)
  std::string clear;  // screen cleared, cursor top left
  std::string smcup;  // the full screen on; rmcup off
  std::string rmcup;
  std::string smkx;  // keypad transmit on; rmkx off
  std::string rmkx;
  std::string civis;  // cursor hidden; cnorm shown
  std::string cnorm;
  std::string sgr0;  // attributes and colours off
  std::string op;    // the terminal's own colours back
  std::string bold;
  std::string rev;
  std::string smul;   // underline on
  std::string setaf;  // ANSI colour numbers, or else the PC-ordered setf/setb
  std::string setab;
  std::string setf;
  std::string setb;
  std::string ech;  // erase cells; el erase to the row's end
  std::string el;
  std::string hpa;  // cursor to a column; cuf cells to the right
  std::string cuf;
  std::string cr;  // carriage return; cud1 one row down (a line feed where it is "\n")
  std::string cud1;
  std::string acsc;   // the line-drawing characters: pairs of VT100 name and character
  std::string smacs;  // line drawing on; rmacs off; enacs makes it available
  std::string rmacs;
  std::string enacs;
  bool backColorErase = false;  // bce: erasing fills with the background colour set
  int colors = 0;               // 0: none
  bool directColour = false;    // colours as red, green and blue values
  int pairs = 0;
  bool autoMargins = false;   // am
  bool deferredWrap = false;  // xenl: writing the last column does not wrap at once
  // Meta sets the eighth bit of the key (km, with the meta mode smm to switch it on):
  // Alt+M then arrives as the character 0xED.
  bool metaSetsEighthBit = false;
  // Asks the terminal to send ESC before a key with Meta, and puts its setting back.
  std::string metaSendsEscapeOn;
  std::string metaSendsEscapeOff;
  // The mouse is asked for in the byte stream (press and release reports): only where the
  // entry or the family says the terminal has one. A console reports it in records of its
  // own instead.
  bool mouseReports = false;
  std::vector<KeyString> keys;
  bool operator==(const TerminalProfile&) const = default;
};

class TerminfoEntry;
struct TerminfoPlaces;

// What the terminfo database holds for a terminal type. The first entry found is the
// terminal's: a damaged one is not passed over for another.
struct TerminfoLookup {
  enum class Outcome { kFound, kMissing, kDamaged, kNoScreen };
  Outcome outcome = Outcome::kMissing;
  std::optional<TerminalProfile> profile;  // where found
};

// The profile from the terminal's compiled terminfo entry, looked for where `places` say
// and then in the system's directories. kNoScreen: a printing terminal or a generic type.
TerminfoLookup ReadTerminfo(const std::string& term, const TerminfoPlaces& places);

// The profile an entry gives; nullopt for a printing terminal or a generic type.
std::optional<TerminalProfile> TerminfoProfile(const TerminfoEntry& entry);

// The profile built into the viewer for the terminal family of `term` (xterm-compatible,
// screen and tmux, the Linux console, vt100/vt220); nullopt for a name of no known family.
std::optional<TerminalProfile> BuiltinProfile(const std::string& term);

}  // namespace lumeno::terminal
