/*
 * Merges two sources into one stream of items: bytes from standard input, and window size changes,
 * which arrive as signals. The signal handler only writes a byte to a pipe, so that a single poll
 * in Next can wait for both. Fill passes bytes to the decoder, whose events queue up until Next
 * has handed them out. The handler finds the pipe through one file-wide variable, so only one
 * instance may be open at a time.
 */
#include "toolkit/terminal/terminal_input.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace lumeno::tk {
namespace {

volatile std::sig_atomic_t gResizeFd = -1;

extern "C" void OnWindowChange(int) {
  const int savedErrno = errno;
  const char byte = 0;
  // With the pipe full this fails at once and the byte is lost, which does no harm: those already
  // waiting report the resize.
  if (gResizeFd >= 0) (void)!::write(gResizeFd, &byte, 1);
  errno = savedErrno;
}

void DrainPipe(int fd) {
  std::array<char, 64> buffer{};
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace

std::unique_ptr<TerminalInput> TerminalInput::Open(std::vector<KeyString> keys,
                                                   InputCharset charset, std::string& error) {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for resize notices: ") + std::strerror(errno);
    return nullptr;
  }
  gResizeFd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
  return std::make_unique<TerminalInput>(fds[0], fds[1], std::move(keys), charset);
}

TerminalInput::~TerminalInput() {
  struct sigaction action {};
  // The handler goes first, so that no signal writes to a descriptor already closed.
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, nullptr);
  gResizeFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

std::optional<TerminalInputItem> TerminalInput::Next() {
  for (;;) {
    if (!queue_.empty()) {
      const InputEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    // Comes after the queue, so that events decoded before the end are still delivered.
    if (ended_) return std::nullopt;

    int timeoutMs = -1;
    if (const auto deadline = decoder_.Deadline()) {
      // Rounded up so that poll does not wake just short of the deadline: 0.4 ms left waits 1 ms,
      // where 0 would spin.
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
      timeoutMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    std::array<pollfd, 2> fds{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{readFd_, POLLIN, 0}};
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      continue;
    }
    if ((fds[1].revents & POLLIN) != 0) {
      DrainPipe(readFd_);
      return Resized{};
    }
    // Any flag counts, POLLHUP too, so that the read in Fill discovers the end of input.
    if (fds[0].revents != 0) {
      if (!Fill()) ended_ = true;
      continue;
    }
    for (const InputEvent& event : decoder_.Expire(KeyDecoder::Clock::now()))
      queue_.push_back(event);
  }
}

bool TerminalInput::Fill() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;  // end of file, or the terminal hung up (EIO)
  const auto events = decoder_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)),
                                    KeyDecoder::Clock::now());
  queue_.insert(queue_.end(), events.begin(), events.end());
  return true;
}

}  // namespace lumeno::tk
