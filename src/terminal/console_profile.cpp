#include "terminal/console_profile.h"

namespace lumeno::terminal {

TerminalProfile ConsoleProfile() {
  TerminalProfile p;
  p.mouseReports = false;
  // Only the forms that the screen writer formats itself: nothing here needs terminfo's
  // parameter interpreter.
  p.cup = "\033[%i%p1%d;%p2%dH";
  p.clear = "\033[H\033[2J";
  p.smcup = "\033[?1049h";
  p.rmcup = "\033[?1049l";
  p.civis = "\033[?25l";
  p.cnorm = "\033[?25h";
  p.sgr0 = "\033[m";
  p.op = "\033[39;49m";
  p.bold = "\033[1m";
  p.rev = "\033[7m";
  // ANSI numbers 0-15 as SGR 30-37 and 90-97: the console's own sixteen colours.
  p.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  p.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  p.colors = 16;
  p.pairs = 16 * 16 + 1;  // every colour on every other, beside the console's own pair
  p.ech = "\033[%p1%dX";
  p.el = "\033[K";
  p.backColorErase = true;
  p.hpa = "\033[%i%p1%dG";
  p.cuf = "\033[%p1%dC";
  p.cr = "\r";
  p.cud1 = "\n";
  p.autoMargins = true;
  p.deferredWrap = true;
  return p;
}

}  // namespace lumeno::terminal
