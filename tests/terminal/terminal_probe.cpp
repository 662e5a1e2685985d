// Shows the terminal backend at work: all 256 CP437 glyphs, the 16x16 colour combinations
// and every decoded event. q quits, x quits through the plain screen and a key wait,
// w waits for a key on the full screen, Q aborts (to see the terminal restored after a
// crash).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "event_text.h"
#include "terminal/terminal_backend.h"

namespace {

using lumeno::CellScreen;

constexpr int kGlyphTop = 2;     // 8 rows of 32 glyphs, from column 0
constexpr int kColourTop = 2;    // 16 rows, one per background
constexpr int kColourLeft = 44;  // two cells per foreground
constexpr int kHistoryTop = 18;
constexpr int kHistoryRows = 6;
constexpr int kStatusRow = 24;

constexpr char kHex[] = "0123456789ABCDEF";

CellScreen ProbeScreen(const std::deque<std::string>& history) {
  CellScreen screen;
  screen.Fill(lumeno::kScreenRect, {' ', 7, 0});
  screen.Fill({0, 0, 1, 80}, {' ', 15, 1});
  screen.Text(0, 1, "Lumeno terminal probe: q quits, x quits via a key wait, Q aborts", 15, 1);

  screen.Text(kGlyphTop - 1, 0, "Code page 437", 14, 0);
  for (int b = 0; b < 256; ++b) {
    screen.Put(kGlyphTop + b / 32, b % 32, {static_cast<std::uint8_t>(b), 7, 0});
  }

  screen.Text(kColourTop - 1, kColourLeft - 4, "fg/bg", 14, 0);
  for (int back = 0; back < 16; ++back) {
    screen.Put(kColourTop + back, kColourLeft - 2, {static_cast<std::uint8_t>(kHex[back]), 7, 0});
    for (int fore = 0; fore < 16; ++fore) {
      const lumeno::Cell cell{static_cast<std::uint8_t>(kHex[fore]),
                              static_cast<std::uint8_t>(fore), static_cast<std::uint8_t>(back)};
      screen.Put(kColourTop + back, kColourLeft + 2 * fore, cell);
      screen.Put(kColourTop + back, kColourLeft + 2 * fore + 1, cell);
    }
  }

  screen.Text(kHistoryTop - 1, 0, "Events, newest last", 14, 0);
  int row = kHistoryTop;
  for (const std::string& line : history) screen.Text(row++, 0, line, 7, 0);
  screen.Fill({kStatusRow, 0, 1, 80}, {' ', 0, 7});
  screen.Text(kStatusRow, 0, history.empty() ? std::string("no event yet") : history.back(), 0, 7);
  return screen;
}

}  // namespace

int main() {
  std::string error;
  std::string warning;
  auto backend = lumeno::terminal::OpenTerminalBackend(
      lumeno::platform::TerminalEnvironmentOfProcess(), error, warning);
  if (!warning.empty()) std::fprintf(stderr, "terminal_probe: %s\n", warning.c_str());
  if (!backend) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  std::deque<std::string> history;
  backend->Present(ProbeScreen(history));
  while (const auto event = backend->NextEvent()) {
    history.push_back(lumeno::terminal::EventText(*event));
    if (history.size() > kHistoryRows) history.pop_front();
    backend->Present(ProbeScreen(history));

    const auto* key = std::get_if<lumeno::KeyInput>(&*event);
    const bool plain =
        key != nullptr && key->key == lumeno::Key::Char && key->mods == lumeno::Modifiers{};
    if (plain && key->ch == 'q') return 0;
    if (plain && key->ch == 'Q') std::abort();
    if (plain && key->ch == 'w') {
      backend->WaitForAnyKey();
      history.push_back("waited for a key");
      if (history.size() > kHistoryRows) history.pop_front();
      backend->Present(ProbeScreen(history));
    }
    if (plain && key->ch == 'x') {
      backend->LeaveFullScreen();
      backend->ClearScreen();
      // CP437 bytes: box corners and an accented letter, shown as their glyphs.
      backend->WriteLine("probe \xc9\xcd\xbb \x82t\x82 \x01");
      backend->WriteLine("Press any key");
      backend->WaitForAnyKey();
      backend->WriteLine("done");
      return 0;
    }
  }
  return 3;  // input ended
}
