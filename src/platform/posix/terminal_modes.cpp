#include "platform/posix/terminal_modes.h"

namespace lumeno::platform {

termios RawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  // Output exactly as written: a line feed moves down without a carriage return.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

TerminalModes RunningModes(const TerminalModes& saved) {
  TerminalModes running = saved;
  running.input = RawModes(saved.input);
  if (saved.hasOutput) running.output.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return running;
}

}  // namespace lumeno::platform
