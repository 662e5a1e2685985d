// Reads the terminal: what the device brings, decoded with the Esc timeout where it comes as
// bytes, and resize notices.
#pragma once

#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "core/input_event.h"
#include "platform/terminal_device.h"
#include "terminal/key_decoder.h"

namespace lumeno::tk {

struct Resized {};
using TerminalInputItem = std::variant<InputEvent, Resized>;

class TerminalInput {
 public:
  // `keys` are the terminal's own key strings. The device must outlive this.
  TerminalInput(platform::TerminalDevice& device, std::vector<KeyString> keys, InputCharset charset)
      : device_(device), decoder_(std::move(keys), charset) {}

  // Waits for the next event or resize; nullopt once input has ended (end of file, hang-up).
  std::optional<TerminalInputItem> Next();

 private:
  platform::TerminalDevice& device_;
  KeyDecoder decoder_;
  std::deque<InputEvent> queue_;
  bool ended_ = false;
};

}  // namespace lumeno::tk
