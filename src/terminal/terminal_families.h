// Terminal families by the name TERM gives them: what may be assumed of a terminal beyond
// its terminfo entry, or in place of one. Every question asked of a name is asked here.
#pragma once

#include <string_view>

namespace lumeno::terminal {

// Which built-in profile a family takes; None: the family has none.
enum class BuiltinKind { None, Xterm, ScreenOrTmux, LinuxConsole, Vt100, Vt220 };

struct TerminalFamily {
  BuiltinKind builtin = BuiltinKind::None;
  // xterm itself, not a terminal that borrows its name: it takes xterm's Meta mode
  // (?1036) and is asked what its entry may understate.
  bool xterm = false;
  // Left as installed, Meta sets the eighth bit of a key (Alt+M as 0xED).
  bool metaSetsEighthBit = false;
  // It reports the mouse in the byte stream when asked; elsewhere the request would show
  // as text.
  bool mouse = false;
  // Colours it has where no entry says: the name's own word (256color), else the family's.
  int colors = 8;
};

// The family of `term`; a family of no known terminal (no profile, no mouse) for others.
TerminalFamily FamilyOf(std::string_view term);

}  // namespace lumeno::terminal
