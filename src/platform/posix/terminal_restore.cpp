/*
 * Keeps the terminal's earlier modes and two byte sequences in fixed globals, so that the exit
 * hook and the signal handlers can put the terminal back without allocating. Arming fills those
 * globals and then raises a flag; the first restore after that lowers it, so a later one does
 * nothing. An ending signal restores and then passes on to the disposition found at installation.
 * A stop restores too, but leaves the flag up, and takes the terminal again when the program
 * continues.
 */
#include "platform/posix/terminal_restore.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/unfinished_file.h"

namespace lumeno::platform {
namespace {

constexpr std::array<int, 9> kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Read by signal handlers: fixed storage, written only while disarmed.
struct Sequence {
  char bytes[512];
  std::size_t length = 0;

  void Set(std::string_view text) {
    // One byte of the array stays unused: 511 bytes are kept whole, while 512 or 600 are cut to
    // 511.
    length = text.size() < sizeof bytes ? text.size() : sizeof bytes - 1;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0) std::memcpy(bytes, text.data(), length);
  }
};
Sequence gRestore;
Sequence gResume;
TerminalModes gSaved{};
TerminalModes gRunning{};
volatile std::sig_atomic_t gArmed = 0;
std::array<struct sigaction, kEndingSignals.size()> gPrevious{};
bool gInstalled = false;

// A short write goes on from where it stopped and an interrupted one is tried again; any other
// failure gives up, since an ending program has nobody to tell.
void WriteAll(const Sequence& sequence) {
  const char* data = sequence.bytes;
  std::size_t length = sequence.length;
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// The signal is blocked while its own handler runs, so the raise at the end stays pending until
// the return and is then met by the disposition taken from gPrevious.
extern "C" void OnEndingSignal(int sig) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  RemoveUnfinishedFileNow();
  // Hand the signal on to whatever was there before (usually the default: end the program).
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == sig) ::sigaction(sig, &gPrevious[i], nullptr);
  }
  errno = savedErrno;
  ::raise(sig);
}

void HandleStops();

// The terminal goes back to the shell while the program is stopped, and is taken again
// when it goes on.
extern "C" void OnStop(int) {
  const int savedErrno = errno;
  const bool armed = gArmed != 0;
  if (armed) {
    WriteAll(gRestore);
    ApplyModes(gSaved);
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  // SIGTSTP is blocked inside its own handler: without this the raise would only be left pending,
  // and the terminal would be taken back before the stop.
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(SIGTSTP);  // stopped here until SIGCONT
  // The default action had to be in place for the stop itself; the handler returns here so that
  // the next stop is caught too.
  HandleStops();
  if (armed && gArmed) {
    ApplyModes(gRunning);
    WriteAll(gResume);
    ::kill(::getpid(), SIGWINCH);  // what the terminal shows now is unknown
  }
  errno = savedErrno;
}

void HandleStops() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
}

extern "C" void OnExit() {
  RestoreTerminalNow();
}

bool SameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

}  // namespace

std::optional<TerminalModes> CurrentModes() {
  TerminalModes modes;
  if (::tcgetattr(STDIN_FILENO, &modes.input) != 0) return std::nullopt;
  if (::isatty(STDOUT_FILENO) && !SameTerminal(STDIN_FILENO, STDOUT_FILENO)) {
    modes.hasOutput = ::tcgetattr(STDOUT_FILENO, &modes.output) == 0;
  }
  return modes;
}

void ApplyModes(const TerminalModes& modes) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes.input);
  if (modes.hasOutput) ::tcsetattr(STDOUT_FILENO, TCSANOW, &modes.output);
}

void InstallTerminalRestore() {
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
  // A shell without job control starts its programs with stops ignored: so be it.
  struct sigaction stop {};
  ::sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN) HandleStops();
  std::atexit(OnExit);
}

void ArmTerminalRestore(std::string_view sequence, const TerminalModes& saved,
                        std::string_view resume, const TerminalModes& running) {
  // The flag falls first and rises last, so a handler that interrupts the copying finds it down
  // and never uses half-filled sequences or modes.
  gArmed = 0;
  gRestore.Set(sequence);
  gResume.Set(resume);
  gSaved = saved;
  gRunning = running;
  gArmed = 1;
}

void DisarmTerminalRestore() {
  gArmed = 0;
}

void RestoreTerminalNow() {
  if (!gArmed) return;
  // Lowered before the writing, so that a signal arriving midway does not start a second restore.
  gArmed = 0;
  WriteAll(gRestore);
  ApplyModes(gSaved);
}

}  // namespace lumeno::platform
