// Profiles for machines without a terminfo entry for TERM: a container, a chroot, or a
// terminal newer than the machine's database. Each carries just what the viewer sends
// and reads, as the terminal families' own entries give it.
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/key_rows.h"
#include "terminal/terminal_families.h"
#include "terminal/terminal_profile.h"

namespace lumeno::terminal {
namespace {

constexpr std::string_view kAnsiCup = "\033[%i%p1%d;%p2%dH";
constexpr std::string_view kAnsi256Fore =
    "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr std::string_view kAnsi256Back =
    "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
constexpr std::string_view kAnsi8Fore = "\033[3%p1%dm";
constexpr std::string_view kAnsi8Back = "\033[4%p1%dm";
constexpr std::string_view kVt100LineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// Keys in the forms of the VT100, the VT220 and their followers, from the keys' rows.
KeyString Ss3(Key key) {
  return {std::string("\033O") + RowOf(key).final, key};
}
KeyString Csi(Key key) {
  return {std::string("\033[") + RowOf(key).final, key};
}
KeyString Tilde(Key key) {
  return {"\033[" + std::to_string(RowOf(key).tildes[0]) + "~", key};
}

void Add(TerminalProfile& p, KeyString (*form)(Key), std::initializer_list<Key> keys) {
  for (const Key key : keys) p.keys.push_back(form(key));
}

// The function keys from F5 on, in the form the VT220 gave them.
void AddVt220FunctionKeys(TerminalProfile& p) {
  Add(p, Tilde, {Key::F5, Key::F6, Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12});
}

void AddEditingKeys(TerminalProfile& p) {
  Add(p, Tilde, {Key::Insert, Key::Delete, Key::PgUp, Key::PgDn});
}

void AddApplicationCursorKeys(TerminalProfile& p) {
  Add(p, Ss3, {Key::Up, Key::Down, Key::Right, Key::Left});
}

void AddColors(TerminalProfile& p, int colors) {
  p.colors = colors;
  p.pairs = colors >= 256 ? 65536 : colors * colors;
  p.op = "\033[39;49m";
  p.setaf = std::string(colors > 8 ? kAnsi256Fore : kAnsi8Fore);
  p.setab = std::string(colors > 8 ? kAnsi256Back : kAnsi8Back);
}

TerminalProfile Common() {
  TerminalProfile p;
  p.cup = std::string(kAnsiCup);
  p.clear = "\033[H\033[2J";
  p.bold = "\033[1m";
  p.rev = "\033[7m";
  p.smul = "\033[4m";
  p.sgr0 = "\033[m";
  p.el = "\033[K";
  p.hpa = "\033[%i%p1%dG";
  p.cuf = "\033[%p1%dC";
  p.cr = "\r";
  p.cud1 = "\n";
  p.acsc = std::string(kVt100LineDrawing);
  p.smacs = "\033(0";
  p.rmacs = "\033(B";
  p.autoMargins = true;
  p.deferredWrap = true;
  return p;
}

// What the xterm, screen and tmux families share: the alternate screen, keypad transmit,
// the cursor, colours by name, and keys; the form of Home and End differs.
TerminalProfile XtermLike(const TerminalFamily& family, KeyString (*homeAndEnd)(Key)) {
  TerminalProfile p = Common();
  p.smcup = "\033[?1049h";
  p.rmcup = "\033[?1049l";
  p.smkx = "\033[?1h\033=";
  p.rmkx = "\033[?1l\033>";
  p.civis = "\033[?25l";
  p.cnorm = "\033[?25h";
  AddColors(p, family.colors);
  p.keys = {{"\033[Z", Key::BackTab}};
  Add(p, Ss3, {Key::F1, Key::F2, Key::F3, Key::F4});
  Add(p, homeAndEnd, {Key::Home, Key::End});
  AddVt220FunctionKeys(p);
  AddEditingKeys(p);
  AddApplicationCursorKeys(p);
  return p;
}

TerminalProfile Xterm(const TerminalFamily& family) {
  TerminalProfile p = XtermLike(family, Ss3);
  p.sgr0 = "\033(B\033[m";
  p.ech = "\033[%p1%dX";
  p.backColorErase = true;
  p.metaSetsEighthBit = family.metaSetsEighthBit;
  return p;
}

TerminalProfile ScreenOrTmux(const TerminalFamily& family) {
  TerminalProfile p = XtermLike(family, Tilde);
  p.cnorm = "\033[34h\033[?25h";
  p.sgr0 = "\033[m\017";
  return p;
}

TerminalProfile LinuxConsole() {
  TerminalProfile p = Common();
  p.clear = "\033[H\033[J";
  p.civis = "\033[?25l\033[?1c";
  p.cnorm = "\033[?25h\033[?0c";
  p.sgr0 = "\033[m\017";
  p.ech = "\033[%p1%dX";
  p.backColorErase = true;
  p.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  p.smacs = "\016";
  p.rmacs = "\017";
  p.enacs = "\033)0";
  AddColors(p, 8);
  p.pairs = 64;
  // The console's own: Shift+Tab as ESC Tab, F1 to F5 as ESC [ [ A to E.
  p.keys = {{"\033\t", Key::BackTab}, {"\033[[A", Key::F1}, {"\033[[B", Key::F2},
            {"\033[[C", Key::F3},     {"\033[[D", Key::F4}, {"\033[[E", Key::F5}};
  Add(p, Tilde, {Key::F6, Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12});
  Add(p, Tilde, {Key::Home, Key::End});
  Add(p, Csi, {Key::Up, Key::Down, Key::Right, Key::Left});
  AddEditingKeys(p);
  return p;
}

TerminalProfile Vt100(bool vt220) {
  TerminalProfile p = Common();
  p.clear = "\033[H\033[J";
  p.smkx = "\033[?1h\033=";
  p.rmkx = "\033[?1l\033>";
  p.sgr0 = "\033[m\017";
  Add(p, Ss3, {Key::F1, Key::F2, Key::F3, Key::F4});
  AddApplicationCursorKeys(p);
  if (vt220) {
    p.civis = "\033[?25l";
    p.cnorm = "\033[?25h";
    Add(p, Tilde, {Key::Home, Key::End});
    AddVt220FunctionKeys(p);
    AddEditingKeys(p);
  }
  return p;
}

}  // namespace

std::optional<TerminalProfile> BuiltinProfile(const std::string& term) {
  const TerminalFamily family = FamilyOf(term);
  std::optional<TerminalProfile> profile;
  switch (family.builtin) {
    case BuiltinKind::None:
      return std::nullopt;
    case BuiltinKind::Xterm:
      profile = Xterm(family);
      break;
    case BuiltinKind::ScreenOrTmux:
      profile = ScreenOrTmux(family);
      break;
    case BuiltinKind::LinuxConsole:
      profile = LinuxConsole();
      break;
    case BuiltinKind::Vt100:
      profile = Vt100(false);
      break;
    case BuiltinKind::Vt220:
      profile = Vt100(true);
      break;
  }
  profile->mouseReports = family.mouse;
  return profile;
}

}  // namespace lumeno::terminal
