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

namespace lumeno::terminal {

// How the terminal sends characters.
struct InputCharset {
  bool utf8 = true;  // else one byte a character, in Latin-1
  // Alt+key as the key's character with the eighth bit set (0xED for Alt+M), where a
  // character is one byte: one that comes as UTF-8 is that character.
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

  // Key strings that begin with another control byte (adm3a's Down ^J, wy50's F1 ^A@^M)
  // go before that byte's own meaning; those that begin with a printable character are
  // left out.
  explicit KeyDecoder(std::vector<KeyString> keys = {}, InputCharset charset = {});

  // Adds the bytes read at `now` and returns the events they complete. Bytes left waiting
  // from a read at least kEscTimeout earlier are settled first.
  std::vector<InputEvent> Feed(std::string_view bytes, Clock::time_point now);
  // Settles waiting bytes once kEscTimeout has passed since they came: a lone ESC is the
  // Esc key, ESC [ and ESC O are Alt+[ and Alt+O, anything else incomplete is dropped.
  std::vector<InputEvent> Expire(Clock::time_point now);
  // When Expire should run, if bytes are waiting.
  std::optional<Clock::time_point> Deadline() const;
  // The terminal's answers to questions that came among the keys since the last call,
  // each whole as it came: device control and operating system command strings, device
  // attributes, cursor position reports. None of them is ever a key.
  std::string TakeAnswers();
  bool HasAnswers() const { return !answers_.empty(); }
  // How the terminal sends characters from now on (its answers may tell).
  void UseCharset(InputCharset charset) { charset_ = charset; }
  // While answers are due, an unfinished ESC [, ESC P or ESC ] is an answer split across
  // reads (a slow link's packets): it waits for its end past the Esc timeout, so that its
  // rest is not taken for keys. A lone ESC is still the Esc key.
  void AwaitAnswers(bool due) { answersDue_ = due; }

 private:
  void Decode(std::vector<InputEvent>& out);
  void Settle(std::vector<InputEvent>& out);
  bool HoldsAnswer() const;

  std::vector<KeyString> keys_;
  InputCharset charset_;
  std::string pending_;
  std::string answers_;
  bool answersDue_ = false;
  Clock::time_point pendingSince_{};
  // X10 releases do not say which button: credit the one pressed last.
  std::optional<MouseButton> pressed_;
};

}  // namespace lumeno::terminal
