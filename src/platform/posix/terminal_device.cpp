/*
 * Drives the terminal on standard input and output: modes, output, size, and one wait that covers
 * keys and window changes. SaveModes has to come first, because the raw modes, the return to the
 * old ones and the restore on exit are all derived from saved_. WatchResizes adds a pipe to what
 * Wait polls; without it Wait sees keys and timeouts only. WaitForOneKey works apart from saved_,
 * with modes it reads and puts back itself.
 */
#include "platform/terminal_device.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <thread>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/resize_notices.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminal_restore.h"

namespace lumeno::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, rounded up; -1 for no deadline.
int MillisecondsLeft(const std::optional<Clock::time_point>& deadline) {
  // Poll takes -1 as no limit. Rounding up turns 0.4 ms into 1, so the wait does not spin on zero
  // timeouts just before the deadline; a deadline already past gives 0.
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

class PosixTerminal final : public TerminalDevice {
 public:
  bool SaveModes() override {
    const std::optional<TerminalModes> current = CurrentModes();
    if (!current) return false;
    saved_ = *current;
    return true;
  }
  void UseRawModes() override { ApplyModes(RunningModes(saved_)); }
  void UseSavedModes() override { ApplyModes(saved_); }

  // The handlers are installed once; arming then gives them what to write and which modes to set,
  // both on ending and on resuming after a stop.
  void ArmRestore(std::string_view leave, std::string_view resume) override {
    InstallTerminalRestore();
    ArmTerminalRestore(leave, saved_, resume, RunningModes(saved_));
  }
  void DisarmRestore() override { DisarmTerminalRestore(); }
  void RestoreNow() override { RestoreTerminalNow(); }

  // One frame in as few writes as the terminal takes: a signal or a full buffer only
  // delays it.
  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  std::optional<TerminalSize> Size() override {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
  }

  bool WatchResizes(std::string& error) override {
    // A second call keeps the pipe already open; a failed one leaves the pointer null, so it can
    // be tried again.
    if (!resizes_) resizes_ = ResizeNotices::Open(error);
    return resizes_ != nullptr;
  }

  DeviceInput Wait(std::optional<std::chrono::milliseconds> timeout) override {
    // Fixed once, before the loop, so that interrupted rounds do not lengthen the wait.
    const std::optional<Clock::time_point> deadline =
        timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    for (;;) {
      // Poll skips an entry whose descriptor is -1, so the array keeps its shape when resizes are
      // not watched.
      std::array<pollfd, 2> fds{pollfd{STDIN_FILENO, POLLIN, 0},
                                pollfd{resizes_ ? resizes_->ReadEnd() : -1, POLLIN, 0}};
      const int ready = ::poll(fds.data(), fds.size(), MillisecondsLeft(deadline));
      if (ready < 0) {
        if (errno == EINTR) continue;
        return InputEnded{};
      }
      // Resizes go before keys; typed bytes stay in the terminal's queue for the next call.
      // Several waiting notices become one WindowResized.
      if ((fds[1].revents & POLLIN) != 0) {
        resizes_->Drain();
        return WindowResized{};
      }
      // Any event counts, not just POLLIN: a hang-up also has to reach read, which then reports
      // the end.
      if (fds[0].revents != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return InputEnded{};  // end of file, or the terminal hung up (EIO)
        return InputBytes{std::string(buffer.data(), static_cast<std::size_t>(n))};
      }
      if (ready == 0) return InputTimedOut{};
    }
  }

  void DiscardTypeAhead() override { ::tcflush(STDIN_FILENO, TCIFLUSH); }

  void WaitForOneKey(std::chrono::milliseconds pause) override {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios waiting = saved;
    // Keys come without Enter and unseen, but ISIG is left alone, so Ctrl+C still raises its
    // signal.
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
    // hasOutput stays false in both sets, so a restore touches standard input alone.
    TerminalModes before;
    before.input = saved;
    TerminalModes during = before;
    during.input = waiting;
    InstallTerminalRestore();
    // Armed before the modes change, so a signal in between still puts them back. This replaces
    // anything ArmRestore had set, and the disarm below does not bring it back.
    ArmTerminalRestore({}, before, {}, during);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &waiting) == 0) {
      std::this_thread::sleep_for(pause);
      // Keys pressed during the pause are dropped, so only one pressed afterwards ends the wait.
      DiscardTypeAhead();
      char key = 0;
      while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
      }
    }
    // TCSAFLUSH also drops the rest of a key's escape sequence.
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // Disarmed only after the modes are back, so no moment is left uncovered.
    DisarmTerminalRestore();
  }

 private:
  TerminalModes saved_{};
  std::unique_ptr<ResizeNotices> resizes_;
};

}  // namespace

// Both ends must be terminals, since keys are read from one and the size from the other; on
// nullptr, `error` says which is not.
std::unique_ptr<TerminalDevice> OpenTerminalDevice(std::string& error) {
  if (!::isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!::isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  return std::make_unique<PosixTerminal>();
}

}  // namespace lumeno::platform
