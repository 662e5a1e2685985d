/*
 * Draws the cell screen as rows in the page and turns the page's queued input into the viewer's
 * events. Showing compares each row with the copy of the last screen shown and sends only those
 * that differ; leaving the form drops that copy, so the next showing sends every row. Input is
 * taken one event at a time, and the program is suspended only when the queue yields nothing.
 * Plain lines go to the page by a separate path that does not touch the copy.
 */
#include "platform/web/dom_screen.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "core/cp437.h"

namespace lumeno::platform::web {
namespace {

// clang-format off
// A row as its glyphs in UTF-8 and its runs of one look: pairs of a cell count and the
// colour byte (fore * 16 + back).
EM_JS(void, js_show_row, (int row, const char* text, int textSize, const std::int32_t* runs,
                          int runCount), {
  Module.host.showRow(row, UTF8ToString(text, textSize),
                      HEAP32.subarray(runs >> 2, (runs >> 2) + 2 * runCount));
});
EM_JS(void, js_frame_shown, (int cursorRow, int cursorCol), {
  Module.host.frameShown(cursorRow, cursorCol);
});
// 0: nothing queued; 1: a key by its name (into `name`); 2: a character (its code point
// in out[0]); 3: a mouse button (out: action, button, row, col); 4: a notch of the wheel
// (out: 0 up or 1 down, unused, row, col). out[4]: the modifiers.
EM_JS(int, js_take_event, (std::int32_t* out, char* name, int nameSize), {
  return Module.host.takeEvent(HEAP32.subarray(out >> 2, (out >> 2) + 5), name, nameSize);
});
EM_ASYNC_JS(void, js_wait_for_event, (), { await Module.host.eventQueued(); });
EM_JS(void, js_leave_form, (), { Module.host.leaveForm(); });
EM_JS(void, js_clear_plain, (), { Module.host.clearPlain(); });
EM_JS(void, js_add_plain, (const char* text, int textSize), {
  Module.host.addPlain(UTF8ToString(text, textSize));
});
EM_JS(void, js_program_ended, (int exitCode), { Module.host.programEnded(exitCode); });
// clang-format on

constexpr int kTakeKey = 1;
constexpr int kTakeChar = 2;
constexpr int kTakeMouse = 3;
constexpr int kTakeWheel = 4;

// One bit for each modifier: 5 is 1 + 4, so shift and alt are held and ctrl is not.
Modifiers ModifiersOf(std::int32_t bits) {
  return Modifiers{.shift = (bits & 1) != 0, .ctrl = (bits & 2) != 0, .alt = (bits & 4) != 0};
}

// Glyphs and colours are both compared, since a change of colour alone also needs the row sent
// again. The cursor is no part of this.
bool RowChanged(const CellScreen& now, const CellScreen& before, int row) {
  return std::memcmp(now.Glyphs(row), before.Glyphs(row), kScreenCols) != 0 ||
         std::memcmp(now.Colours(row), before.Colours(row), kScreenCols) != 0;
}

void ShowRow(const CellScreen& screen, int row) {
  const std::uint8_t* glyphs = screen.Glyphs(row);
  const std::uint8_t* colours = screen.Colours(row);
  std::string text;
  // A code page 437 character takes at most three bytes in UTF-8, so the text does not grow again
  // while the row is built.
  text.reserve(3 * kScreenCols);
  // Room for the worst case, in which no two neighbouring cells share a colour and each makes a
  // run of its own.
  std::array<std::int32_t, 2 * kScreenCols> runs{};
  int runCount = 0;
  for (int col = 0; col < kScreenCols; ++col) {
    const Utf8Bytes& glyph = kCp437Utf8[glyphs[col]];
    text.append(glyph.bytes.data(), glyph.size);
    // The last run's colour sits at 2 * runCount - 1 and its count just before it. Colours 7, 7,
    // 7, 31 give the pairs (3, 7) and (1, 31): the first cell opens a run, the next two raise its
    // count, and the fourth opens another. The test of runCount comes first because there is no
    // last run at the first cell.
    if (runCount > 0 && runs[static_cast<std::size_t>(2 * runCount - 1)] == colours[col]) {
      ++runs[static_cast<std::size_t>(2 * runCount - 2)];
    } else {
      runs[static_cast<std::size_t>(2 * runCount)] = 1;
      runs[static_cast<std::size_t>(2 * runCount + 1)] = colours[col];
      ++runCount;
    }
  }
  js_show_row(row, text.data(), static_cast<int>(text.size()), runs.data(), runCount);
}

}  // namespace

void DomScreen::Show(const CellScreen& screen) {
  for (int row = 0; row < kScreenRows; ++row) {
    if (!shown_ || RowChanged(screen, *shown_, row)) ShowRow(screen, row);
  }
  // Kept only after the comparison, as the state the next call is measured against.
  shown_ = screen;
  // Sent even when no row changed, since the cursor may have moved alone; -1, -1 stands for no
  // cursor.
  js_frame_shown(screen.cursor ? screen.cursor->first : -1,
                 screen.cursor ? screen.cursor->second : -1);
}

// Returns only with an event in hand. A key whose name is not known is dropped, and the loop goes
// straight on to the next queued event without waiting.
InputEvent DomScreen::NextEvent() {
  for (;;) {
    // Cleared on each round, so nothing from a dropped event carries over into the next one.
    std::array<std::int32_t, 5> out{};
    std::array<char, 16> name{};
    const int kind = js_take_event(out.data(), name.data(), static_cast<int>(name.size()));
    const Modifiers mods = ModifiersOf(out[4]);
    if (kind == kTakeKey) {
      if (const auto key = KeyNamed(name.data())) {
        return KeyInput{.key = *key, .mods = mods};
      }
    } else if (kind == kTakeChar) {
      const auto typed = static_cast<char32_t>(out[0]);
      if (const auto byte = UnicodeToCp437(typed)) {
        return KeyInput{.key = Key::Char, .ch = *byte, .mods = mods};
      }
      // One the code page lacks goes to a text field as it is.
      return KeyInput{.key = Key::Char, .mods = mods, .unmapped = typed};
    } else if (kind == kTakeMouse) {
      return MouseInput{.action = out[0] == 0 ? MouseAction::Press : MouseAction::Release,
                        .button = out[1] == 2 ? MouseButton::Right : MouseButton::Left,
                        .row = out[2],
                        .col = out[3],
                        .mods = mods};
    } else if (kind == kTakeWheel) {
      return WheelInput{.turn = out[0] == 0 ? WheelTurn::Up : WheelTurn::Down,
                        .row = out[2],
                        .col = out[3],
                        .mods = mods};
    } else {
      js_wait_for_event();
    }
  }
}

void DomScreen::LeaveForm() {
  // Without the copy, the next Show cannot skip a row as unchanged.
  shown_.reset();
  js_leave_form();
}

void DomScreen::ClearPlainLines() {
  js_clear_plain();
}

// Every line, the last too, ends in a line feed, and all of them cross to the page in one call.
void DomScreen::AddPlainLines(const std::vector<std::string>& cp437) {
  std::string text;
  for (const std::string& line : cp437) {
    text += Cp437ToUtf8(line);
    text += '\n';
  }
  js_add_plain(text.data(), static_cast<int>(text.size()));
}

void ProgramEnded(int exitCode) {
  js_program_ended(exitCode);
}

}  // namespace lumeno::platform::web
