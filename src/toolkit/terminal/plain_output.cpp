#include "toolkit/terminal/plain_output.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <termios.h>
#include <unistd.h>

#include "toolkit/terminal/terminal_restore.h"

namespace lumeno::tk {

void WriteToTerminal(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void DiscardTypeAhead() {
  // Keys already on their way when the message came up do not count as the answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void WaitForOneKey() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return;
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios waiting = saved;
  waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  waiting.c_cc[VMIN] = 1;
  waiting.c_cc[VTIME] = 0;
  TerminalModes before;
  before.input = saved;
  TerminalModes during = before;
  during.input = waiting;
  ArmTerminalRestore({}, before, {}, during);
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &waiting) == 0) {
    DiscardTypeAhead();
    char key = 0;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
  }
  // TCSAFLUSH also drops the rest of a key's escape sequence.
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  DisarmTerminalRestore();
}

}  // namespace lumeno::tk
