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
  // Takes over SIGWINCH; do this before the terminal library starts so that it keeps
  // its own handler out. Fails only when no pipe can be made.
  static std::unique_ptr<TerminalInput> Open(std::string& error);

  TerminalInput(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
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
