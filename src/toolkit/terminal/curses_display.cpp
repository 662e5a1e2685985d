#include "toolkit/terminal/curses_display.h"

#include <array>

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/cp437.h"
#include "toolkit/terminal/plain_output.h"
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
  auto display = std::make_unique<CursesDisplay>(terminal, depth);
  display->Resize();
  // After the first refresh, so that it follows the switch to the full screen; written
  // directly, as curses' putp would leave it in the stdio buffer.
  WriteToTerminal(kMouseOn);
  return display;
}

CursesDisplay::CursesDisplay(screen* terminal, ColorDepth depth)
    : terminal_(terminal), depth_(depth) {
  for (const PairColors& pair : PairsFor(depth)) {
    if (pairs_.size() <= static_cast<std::size_t>(pair.pair)) {
      pairs_.resize(static_cast<std::size_t>(pair.pair) + 1);
    }
    pairs_[static_cast<std::size_t>(pair.pair)] = pair;
  }
  pairReady_.assign(pairs_.size(), false);
}

void CursesDisplay::EnsurePair(int pair) {
  const auto index = static_cast<std::size_t>(pair);
  if (pair <= 0 || index >= pairs_.size() || pairReady_[index]) return;
  const PairColors& colors = pairs_[index];
  init_pair(static_cast<short>(colors.pair), static_cast<short>(colors.fore),
            static_cast<short>(colors.back));
  pairReady_[index] = true;
}

CursesDisplay::~CursesDisplay() {
  Leave();
  delscreen(terminal_);
}

void CursesDisplay::Leave() {
  if (!active_) return;
  active_ = false;
  WriteToTerminal(kMouseOff);
  endwin();
}

void CursesDisplay::Show(const CellScreen& cells) {
  cells_ = cells;
  if (active_ && !tooSmall_) Draw();
}

void CursesDisplay::Resize() {
  if (!active_) return;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  // Beyond the 80x25 cells: an explicit background, not the terminal's own.
  const CellLook background = LookFor(depth_, 7, 0);
  EnsurePair(background.pair);
  const cchar_t blank = MakeCell(L' ', background);
  wbkgrndset(stdscr, &blank);
  erase();
  handedOver_.reset();
  // What the terminal shows after a resize is not known: paint it all once.
  clearok(curscr, TRUE);
  if (tooSmall_) {
    DrawTooSmall();
  } else {
    Draw();
  }
}

void CursesDisplay::Draw() {
  if (cells_) {
    const bool cursorMoved = !handedOver_ || handedOver_->cursor != cells_->cursor;
    if (handedOver_ && *handedOver_ == *cells_ && !cursorMoved) return;
    std::array<cchar_t, kScreenCols> row{};
    for (int r = 0; r < kScreenRows; ++r) {
      // The span from the first to the last cell that differs from what curses has.
      int first = 0;
      int last = kScreenCols - 1;
      if (handedOver_) {
        while (first < kScreenCols && handedOver_->At(r, first) == cells_->At(r, first)) ++first;
        if (first == kScreenCols) continue;
        while (handedOver_->At(r, last) == cells_->At(r, last)) --last;
      }
      for (int c = first; c <= last; ++c) {
        const Cell& cell = cells_->At(r, c);
        const CellLook look = LookFor(depth_, cell.fore, cell.back);
        EnsurePair(look.pair);
        const wchar_t glyph = look.blank ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
        row[static_cast<std::size_t>(c - first)] = MakeCell(glyph, look);
      }
      mvadd_wchnstr(r, first, row.data(), last - first + 1);
    }
    if (cells_->cursor) {
      move(cells_->cursor->first, cells_->cursor->second);
      curs_set(1);
    } else {
      curs_set(0);
    }
    handedOver_ = cells_;
  }
  refresh();
}

void CursesDisplay::DrawTooSmall() {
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
