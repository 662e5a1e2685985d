// Reads the terminal: bytes from standard input, decoded with the Esc timeout, and resize
// notices from SIGWINCH.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "toolkit/input_event.h"
#include "toolkit/terminal/key_decoder.h"

namespace lumeno::tk {

struct Resized {};
using TerminalInputItem = std::variant<InputEvent, Resized>;

class TerminalInput {
 public:
  // Takes over SIGWINCH; `keys` are the terminal's own key strings. Fails only when no
  // pipe can be made.
  static std::unique_ptr<TerminalInput> Open(std::vector<KeyString> keys, InputCharset charset,
                                             std::string& error);

  TerminalInput(int readFd, int writeFd, std::vector<KeyString> keys, InputCharset charset)
      : readFd_(readFd), writeFd_(writeFd), decoder_(std::move(keys), charset) {}
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;
  // Gives SIGWINCH back to its default.
  ~TerminalInput();

  // Waits for the next event or resize; nullopt once input has ended (end of file, hang-up).
  std::optional<TerminalInputItem> Next();

 private:
  // Reads what is there, or waits up to the Esc deadline; false when input has ended.
  bool Fill();

  int readFd_;  // the resize pipe
  int writeFd_;
  KeyDecoder decoder_;
  std::deque<InputEvent> queue_;
  bool ended_ = false;
};

}  // namespace lumeno::tk
