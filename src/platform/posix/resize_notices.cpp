/*
 * Carries SIGWINCH from the handler to the waiting code through a non-blocking pipe. The handler
 * finds the write end in a file-wide variable, so a second Open would send all notices to its own
 * pipe.
 */
#include "platform/posix/resize_notices.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace lumeno::platform {
namespace {

volatile std::sig_atomic_t gResizeFd = -1;

extern "C" void OnWindowChange(int) {
  const int savedErrno = errno;
  const char byte = 0;
  // When the pipe is full the byte is dropped, which loses nothing: earlier bytes already make the
  // read end readable.
  if (gResizeFd >= 0) (void)!::write(gResizeFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

std::unique_ptr<ResizeNotices> ResizeNotices::Open(std::string& error) {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe for resize notices: ") + std::strerror(errno);
    return nullptr;
  }
  // Set before the handler is installed, so the first signal already has a pipe to write to.
  gResizeFd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
  return std::make_unique<ResizeNotices>(fds[0], fds[1]);
}

// The handler goes first and the descriptor is cleared next, so no late signal writes to a closed
// or reused descriptor.
ResizeNotices::~ResizeNotices() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, nullptr);
  gResizeFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

void ResizeNotices::Drain() const {
  std::array<char, 64> buffer{};
  // The write end is still open, so an empty pipe ends the loop with EAGAIN instead of blocking.
  while (::read(readFd_, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace lumeno::platform
