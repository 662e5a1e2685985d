// Window size changes as bytes on a pipe, so that one wait covers both the keys and the
// resizes: SIGWINCH writes a byte, and the pipe is read empty on each notice.
#pragma once

#include <memory>
#include <string>

namespace lumeno::platform {

class ResizeNotices {
 public:
  // Takes over SIGWINCH; nullptr, with the reason in `error`, when no pipe can be made.
  static std::unique_ptr<ResizeNotices> Open(std::string& error);
  ResizeNotices(int readFd, int writeFd) : readFd_(readFd), writeFd_(writeFd) {}
  ResizeNotices(const ResizeNotices&) = delete;
  ResizeNotices& operator=(const ResizeNotices&) = delete;
  // Gives SIGWINCH back to its default.
  ~ResizeNotices();

  // Readable while a notice waits.
  int ReadEnd() const { return readFd_; }
  // Takes every waiting notice.
  void Drain() const;

 private:
  int readFd_;
  int writeFd_;
};

}  // namespace lumeno::platform
