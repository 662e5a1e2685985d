/*
 * Merges device input, decoder timeouts and the deadline for terminal answers into one stream that
 * the caller pulls item by item. Bytes pass through the decoder into a queue, which Next empties
 * before it waits again. AwaitInput fills the same queue but hands nothing out, so its keys come
 * with later Next calls.
 */
#include "terminal/terminal_input.h"

namespace lumeno::terminal {

std::optional<TerminalInputItem> TerminalInput::Next() {
  for (;;) {
    if (!queue_.empty()) {
      const InputEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    // Tested after the queue, so keys queued before the input ended still come out.
    if (ended_) return std::nullopt;

    if (answersDue_ && KeyDecoder::Clock::now() >= *answersDue_) AnswersDue(std::nullopt);
    std::optional<KeyDecoder::Clock::time_point> deadline = decoder_.Deadline();
    if (answersDue_ && (!deadline || *answersDue_ < *deadline)) deadline = answersDue_;
    std::optional<std::chrono::milliseconds> timeout;
    if (deadline) {
      // Rounded up: 0.4 ms left waits 1 ms, where rounding down would give 0 and spin until the
      // deadline.
      timeout = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
    }
    platform::DeviceInput input = device_.Wait(timeout);
    if (std::holds_alternative<platform::WindowResized>(input)) return Resized{};
    if (std::holds_alternative<platform::InputEnded>(input)) {
      ended_ = true;
    } else if (auto* bytes = std::get_if<platform::InputBytes>(&input)) {
      Queue(decoder_.Feed(bytes->bytes, KeyDecoder::Clock::now()));
      // Keys from the same read stay queued for the next call.
      if (decoder_.HasAnswers()) return Answered{};
    } else if (auto* events = std::get_if<platform::InputEvents>(&input)) {
      Queue(events->events);
    } else {
      Queue(decoder_.Expire(KeyDecoder::Clock::now()));
    }
  }
}

void TerminalInput::Queue(const std::vector<InputEvent>& events) {
  // One at a time: a few a read, and the deque's range insert costs kilobytes of code.
  for (const InputEvent& event : events) queue_.push_back(event);
}

// Only at the end, and only where answers are still due: built for size.
[[gnu::cold]] bool TerminalInput::AwaitInput(KeyDecoder::Clock::time_point deadline) {
  if (ended_) return false;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - KeyDecoder::Clock::now());
  // True even with no time left: false means only that input has ended, so the caller must watch
  // the deadline itself.
  if (left.count() <= 0) return true;
  const platform::DeviceInput input = device_.Wait(left);
  if (std::holds_alternative<platform::InputEnded>(input)) {
    ended_ = true;
  } else if (const auto* bytes = std::get_if<platform::InputBytes>(&input)) {
    Queue(decoder_.Feed(bytes->bytes, KeyDecoder::Clock::now()));
  }
  return !ended_;
}

}  // namespace lumeno::terminal
