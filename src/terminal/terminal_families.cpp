#include "terminal/terminal_families.h"

namespace lumeno::terminal {
namespace {

// A name and the family of every TERM that starts with it (`whole`: only of that name).
// The first row that matches decides, so a name stands before the shorter ones it starts
// with: kitty, ghostty and termite borrow xterm's name without being xterm.
struct FamilyRow {
  std::string_view name;
  TerminalFamily family;
  bool whole = false;
};

constexpr TerminalFamily kXtermItself{
    .builtin = BuiltinKind::Xterm, .xterm = true, .metaSetsEighthBit = true, .mouse = true};
constexpr TerminalFamily kXtermLike{.builtin = BuiltinKind::Xterm, .mouse = true};
constexpr TerminalFamily kXtermLikeTrueColour{
    .builtin = BuiltinKind::Xterm, .mouse = true, .colors = 256};
constexpr TerminalFamily kScreenOrTmux{.builtin = BuiltinKind::ScreenOrTmux, .mouse = true};

constexpr FamilyRow kFamilies[] = {
    {"xterm-kitty", kXtermLikeTrueColour},
    {"xterm-ghostty", kXtermLikeTrueColour},
    {"xterm-termite", kXtermLike},
    {"xterm", kXtermItself},
    // screen-256color and tmux-256color are of their own family, not the xterm one.
    {"screen", kScreenOrTmux},
    {"tmux", kScreenOrTmux},
    {"linux", {.builtin = BuiltinKind::LinuxConsole, .mouse = true}},
    {"vt100", {.builtin = BuiltinKind::Vt100}},
    {"vt102", {.builtin = BuiltinKind::Vt100}},
    {"vt220", {.builtin = BuiltinKind::Vt220}},
    {"vt320", {.builtin = BuiltinKind::Vt220}},
    {"vt420", {.builtin = BuiltinKind::Vt220}},
    {"kitty", kXtermLikeTrueColour},
    {"alacritty", kXtermLikeTrueColour},
    {"foot", kXtermLikeTrueColour},
    {"wezterm", kXtermLikeTrueColour},
    {"ghostty", kXtermLikeTrueColour},
    {"contour", kXtermLikeTrueColour},
    {"rxvt-unicode", {.builtin = BuiltinKind::Xterm, .mouse = true, .colors = 88}},
    {"rxvt", kXtermLike},
    {"vte", kXtermLike},
    {"gnome", kXtermLike},
    {"konsole", kXtermLike},
    {"mlterm", kXtermLike},
    {"st-", kXtermLike},
    {"st", kXtermLike, true},
    {"iterm", kXtermLike},
    {"putty", kXtermLike},
};

bool Contains(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}

}  // namespace

TerminalFamily FamilyOf(std::string_view term) {
  TerminalFamily family;
  bool known = false;
  for (const FamilyRow& row : kFamilies) {
    if (row.whole ? term == row.name : term.starts_with(row.name)) {
      family = row.family;
      known = true;
      break;
    }
  }
  // Names of no family above that promise colours as xterm's followers spell them.
  if (!known && (Contains(term, "-256color") || Contains(term, "-direct"))) family = kXtermLike;
  // The name's own word on its colours goes before the family's.
  if (Contains(term, "256color") || Contains(term, "direct") || Contains(term, "truecolor")) {
    family.colors = 256;
  } else if (Contains(term, "88color")) {
    family.colors = 88;
  } else if (Contains(term, "16color")) {
    family.colors = 16;
  }
  return family;
}

}  // namespace lumeno::terminal
