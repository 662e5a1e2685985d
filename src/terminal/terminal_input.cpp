#include "terminal/terminal_input.h"

namespace lumeno::tk {

std::optional<TerminalInputItem> TerminalInput::Next() {
  for (;;) {
    if (!queue_.empty()) {
      const InputEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    if (ended_) return std::nullopt;

    std::optional<std::chrono::milliseconds> timeout;
    if (const auto deadline = decoder_.Deadline()) {
      timeout = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
    }
    platform::DeviceInput input = device_.Wait(timeout);
    if (std::holds_alternative<platform::WindowResized>(input)) return Resized{};
    if (std::holds_alternative<platform::InputEnded>(input)) {
      ended_ = true;
    } else if (auto* bytes = std::get_if<platform::InputBytes>(&input)) {
      const auto events = decoder_.Feed(bytes->bytes, KeyDecoder::Clock::now());
      queue_.insert(queue_.end(), events.begin(), events.end());
      if (decoder_.HasAnswers()) return Answered{};
    } else if (auto* events = std::get_if<platform::InputEvents>(&input)) {
      queue_.insert(queue_.end(), events->events.begin(), events->events.end());
    } else {
      for (const InputEvent& event : decoder_.Expire(KeyDecoder::Clock::now()))
        queue_.push_back(event);
    }
  }
}

bool TerminalInput::AwaitInput(KeyDecoder::Clock::time_point deadline) {
  if (ended_) return false;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - KeyDecoder::Clock::now());
  if (left.count() <= 0) return true;
  const platform::DeviceInput input = device_.Wait(left);
  if (std::holds_alternative<platform::InputEnded>(input)) {
    ended_ = true;
  } else if (const auto* bytes = std::get_if<platform::InputBytes>(&input)) {
    const auto events = decoder_.Feed(bytes->bytes, KeyDecoder::Clock::now());
    queue_.insert(queue_.end(), events.begin(), events.end());
  }
  return !ended_;
}

}  // namespace lumeno::tk
