/*
 * Holds a copy of the bytes and modes that put the terminal back, and applies them from signal
 * handlers or the exit hook. InstallTerminalRestore hooks in once, ArmTerminalRestore supplies
 * what to restore, and DisarmTerminalRestore withdraws it. They meet in gArmed: RestoreTerminalNow
 * acts only while it is set and clears it first, so the exit hook does not repeat a restore
 * already made.
 */
#include "toolkit/terminal/terminal_restore.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace lumeno::tk {
namespace {

constexpr std::array<int, 9> kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Read by signal handlers: fixed storage, written only while disarmed.
char gSequence[512];
std::size_t gSequenceLength = 0;
termios gModes{};
volatile std::sig_atomic_t gArmed = 0;
std::array<struct sigaction, kEndingSignals.size()> gPrevious{};
bool gInstalled = false;

void WriteAll(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

extern "C" void OnEndingSignal(int sig) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  // Hand the signal on to whatever was there before (usually the default: end the program).
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    // The signal is blocked while its handler runs, so the raise below takes effect on return,
    // under the action put back here.
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gPrevious[i], nullptr);
  }
  errno = savedErrno;
  ::raise(sig);
}

extern "C" void OnExit() {
  RestoreTerminalNow();
}

}  // namespace

void InstallTerminalRestore() {
  // A second pass would save OnEndingSignal as the previous action, and the handler would then
  // hand signals back to itself.
  if (gInstalled) return;
  gInstalled = true;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    const int sig = kEndingSignals[i];
    ::sigaction(sig, nullptr, &gPrevious[i]);
    if (gPrevious[i].sa_handler == SIG_IGN) continue;  // e.g. started with nohup
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);  // the macro is unsigned
    ::sigaction(sig, &action, nullptr);
  }
  std::atexit(OnExit);
}

void ArmTerminalRestore(std::string_view sequence, const termios& modes) {
  // Disarmed during the copy, so that a signal never sends half a sequence.
  gArmed = 0;
  // Of 600 bytes the first 511 are kept; the stored length makes a terminator unnecessary.
  gSequenceLength = sequence.size() < sizeof gSequence ? sequence.size() : sizeof gSequence - 1;
  if (gSequenceLength > 0) std::memcpy(gSequence, sequence.data(), gSequenceLength);
  gModes = modes;
  gArmed = 1;
}

void DisarmTerminalRestore() {
  gArmed = 0;
}

void RestoreTerminalNow() {
  if (!gArmed) return;
  gArmed = 0;
  WriteAll(gSequence, gSequenceLength);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
}

}  // namespace lumeno::tk
