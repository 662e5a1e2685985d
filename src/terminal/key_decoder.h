// Turns the bytes a terminal sends into key and mouse events. Pure: no terminal, no clock;
// the caller passes the time each read arrived, so the Esc timeout is testable.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_event.h"
#include "terminal/terminal_profile.h"

namespace lumeno::tk {

// How the terminal sends characters.
struct InputCharset {
  bool utf8 = true;  // else one byte a character, in Latin-1
  // Alt+key as the key's character with the eighth bit set (0xED for Alt+M).
  bool metaSetsEighthBit = false;
};

// Decodes the terminal's own key strings (from its terminfo entry or profile) and, where
// none of them matches, xterm, tmux/screen and Linux console key sequences, SGR (1006) and X10
// (1000) mouse reports and UTF-8 text (as CP437; a character without a CP437 glyph comes as
// itself, unmapped).
// Sequences it does not know are swallowed whole.
//
// Ctrl+letter (bytes 1-26 other than Backspace, Tab and Enter) gives Key::Char with the
// lower-case letter and ctrl set; Alt+key arrives as ESC and the key. Mouse cells are
// 0-based terminal cells, not clamped to any screen size.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // An ESC with nothing after it for this long is the Esc key.
  static constexpr std::chrono::milliseconds kEscTimeout{25};

  // Key strings that do not begin with ESC are left to the common forms.
  explicit KeyDecoder(std::vector<KeyString> keys = {}, InputCharset charset = {});

  // Adds the bytes read at `now` and returns the events they complete. Bytes left waiting
  // from a read at least kEscTimeout earlier are settled first.
  std::vector<InputEvent> Feed(std::string_view bytes, Clock::time_point now);
  // Settles waiting bytes once kEscTimeout has passed since they came: a lone ESC is the
  // Esc key, ESC [ and ESC O are Alt+[ and Alt+O, anything else incomplete is dropped.
  std::vector<InputEvent> Expire(Clock::time_point now);
  // When Expire should run, if bytes are waiting.
  std::optional<Clock::time_point> Deadline() const;

 private:
  void Decode(std::vector<InputEvent>& out);
  void Settle(std::vector<InputEvent>& out);

  std::vector<KeyString> keys_;
  InputCharset charset_;
  std::string pending_;
  Clock::time_point pendingSince_{};
  // X10 releases do not say which button: credit the one pressed last.
  std::optional<MouseButton> pressed_;
};

}  // namespace lumeno::tk
