#include "toolkit/terminal/curses_display.h"

#include <array>
#include <cerrno>
#include <string_view>

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "toolkit/terminal/plain_output.h"
#include "toolkit/terminal/terminal_codes.h"
#include "toolkit/terminal/terminal_startup.h"

namespace lumeno::tk {
namespace {

cchar_t MakeCell(wchar_t glyph, const CellLook& look) {
  const std::array<wchar_t, 2> text{glyph, L'\0'};
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  cchar_t cell{};
  // The pair goes in as a number: COLOR_PAIR() keeps only 8 bits of it.
  setcchar(&cell, text.data(), attrs, static_cast<short>(look.pair), nullptr);
  return cell;
}

// One frame in as few writes as the terminal takes: a signal or a full buffer only delays it.
bool WriteFully(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string TooSmallMessage(int cols, int rows) {
  return "Lumeno needs a terminal of at least 80x25; this one is " + std::to_string(cols) + "x" +
         std::to_string(rows);
}

std::unique_ptr<CursesDisplay> CursesDisplay::Start(std::string& error) {
  screen* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    error = "the terminal cannot be started in full-screen mode";
    return nullptr;
  }
  set_term(terminal);
  raw();
  noecho();
  nonl();
  // Keys are decoded by our own decoder, so curses sees no key sequences at all.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  leaveok(stdscr, FALSE);

  ColorDepth depth = ColorDepth::Mono;
  if (has_colors() && start_color() == OK) {
    use_default_colors();
    depth = DepthFor(true, COLORS, COLOR_PAIRS);
  }
  TerminalCodes codes = ReadTerminalCodes(depth);
  // Curses knows the cursor hidden, so that leaving shows it again. This also sends the
  // switch to the full screen, which newterm leaves in curses' buffer.
  if (curs_set(0) == ERR) refresh();
  auto display = std::make_unique<CursesDisplay>(terminal, depth, std::move(codes));
  // The cells go out with the first Show; only the message cannot wait.
  display->TakeSize();
  if (display->tooSmall_) display->DrawTooSmall();
  // After the switch to the full screen; written directly, as curses' putp would leave it
  // in the stdio buffer.
  WriteToTerminal(kMouseOn);
  return display;
}

CursesDisplay::CursesDisplay(screen* terminal, ColorDepth depth, TerminalCodes codes)
    : terminal_(terminal), depth_(depth), writer_(std::move(codes), depth) {}

CursesDisplay::~CursesDisplay() {
  Leave();
  delscreen(terminal_);
}

void CursesDisplay::Leave() {
  if (!active_) return;
  active_ = false;
  // Curses believes the attributes normal and the cursor hidden: make it so.
  WriteToTerminal(writer_.HandOver() + std::string(kMouseOff));
  endwin();
}

void CursesDisplay::Show(const CellScreen& cells) {
  cells_ = cells;
  if (active_ && !tooSmall_) Draw();
}

void CursesDisplay::Resize() {
  if (!active_) return;
  TakeSize();
  if (tooSmall_) {
    DrawTooSmall();
  } else {
    Draw();
  }
}

void CursesDisplay::TakeSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  // What the terminal shows after a resize is not known: paint it all once.
  writer_.Forget(LINES, COLS);
}

void CursesDisplay::Draw() {
  const std::string bytes = writer_.Frame(cells_ ? *cells_ : CellScreen{});
  // Whatever did not arrive is painted again with the next frame.
  if (!WriteFully(bytes)) writer_.Forget(LINES, COLS);
}

void CursesDisplay::DrawTooSmall() {
  // Curses paints the whole screen afresh, from the state it believes the terminal in.
  WriteFully(writer_.HandOver());
  // The notice is all curses draws, so its colours are the one pair curses needs.
  const CellLook background = LookFor(depth_, 7, 0);
  for (const PairColors& pair : PairsFor(depth_)) {
    if (pair.pair == background.pair) {
      init_pair(static_cast<short>(pair.pair), static_cast<short>(pair.fore),
                static_cast<short>(pair.back));
    }
  }
  const cchar_t blank = MakeCell(L' ', background);
  wbkgrndset(stdscr, &blank);
  erase();
  clearok(curscr, TRUE);
  // Word-wrapped to the width there is.
  const std::string message = TooSmallMessage(COLS, LINES);
  const std::size_t width = static_cast<std::size_t>(COLS);
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < LINES) {
    std::size_t end = message.size();
    if (end - start > width) {
      end = message.rfind(' ', start + width);
      if (end == std::string::npos || end <= start) end = start + width;
    }
    mvaddnstr(row++, 0, message.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < message.size() && message[start] == ' ') ++start;
  }
  curs_set(0);
  refresh();
}

}  // namespace lumeno::tk
