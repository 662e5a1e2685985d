// Reads the terminal: what the device brings, decoded with the Esc timeout where it comes as
// bytes, and resize notices.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/input_event.h"
#include "platform/terminal_device.h"
#include "terminal/key_decoder.h"

namespace lumeno::terminal {

struct Resized {};
// The terminal answered a question: its answers wait in TakeAnswers.
struct Answered {};
using TerminalInputItem = std::variant<InputEvent, Resized, Answered>;

class TerminalInput {
 public:
  // `keys` are the terminal's own key strings. The device must outlive this.
  TerminalInput(platform::TerminalDevice& device, std::vector<KeyString> keys, InputCharset charset)
      : device_(device), decoder_(std::move(keys), charset) {}

  // Waits for the next event, resize or answer; nullopt once input has ended (end of file,
  // hang-up).
  std::optional<TerminalInputItem> Next();
  // The answers that came, as the decoder found them among the keys.
  std::string TakeAnswers() { return decoder_.TakeAnswers(); }
  void UseCharset(InputCharset charset) { decoder_.UseCharset(charset); }
  // Answers are due until `until` (nullopt: none are): an answer split across reads is
  // kept whole till then, and Next wakes then to let the keys' Esc timeout count again.
  void AnswersDue(std::optional<KeyDecoder::Clock::time_point> until) {
    answersDue_ = until;
    decoder_.AwaitAnswers(until.has_value());
  }
  // Waits at most until `deadline` for input, for the answers in it; the keys that come
  // meanwhile are kept for Next. False once no more input can come.
  bool AwaitInput(KeyDecoder::Clock::time_point deadline);

 private:
  void Queue(const std::vector<InputEvent>& events);

  platform::TerminalDevice& device_;
  KeyDecoder decoder_;
  std::deque<InputEvent> queue_;
  std::optional<KeyDecoder::Clock::time_point> answersDue_;
  bool ended_ = false;
};

}  // namespace lumeno::terminal
