// lumeno-first-screen: starts a program once on a pseudo-terminal of 80x25 that is its
// controlling terminal, and prints when its first whole screen had come. One process and
// one poll loop, so that the figure holds little of the runner's own cost:
//
//   lumeno-first-screen [--cwd DIR] [--env NAME=VALUE]... [--answer-ms N]
//                       [--until TEXT]... [--key BYTES]... [--timeout-ms N] [--log]
//                       -- PROGRAM [ARGS...]
//
// The environment is only what --env gives; PROGRAM is a path (from DIR if relative). The
// first screen is complete when every --until text has come, each after the one before.
// The device-attributes question is answered as a VT220 with colour would, N ms after it
// came. Then each --key goes in once the output has been quiet for 50 ms, after the first
// one also once something has answered the key before; the program must then end with 0.
// Prints one line of JSON: the milliseconds from just before the fork to the first byte,
// to the question, to the first whole screen, and the program's minor page faults. --log adds every
// read's time and size on stderr. Exit 0 on success, 1 when the program failed or timed out (it is
// killed and reaped on every path), 2 on a usage error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view kQuestion = "\x1b[c";
constexpr std::string_view kAnswer = "\x1b[?62;22c";
constexpr milliseconds kQuiet{50};
constexpr unsigned short kRows = 25, kCols = 80;

struct Options {
  std::string cwd = ".";
  std::vector<std::string> env;
  std::vector<std::string> until;
  std::vector<std::string> keys;
  milliseconds answer_delay{0};
  milliseconds timeout{10000};
  bool log = false;
  std::vector<char*> argv;  // PROGRAM [ARGS...], null-terminated
};

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}
[[noreturn]] void FailErrno(const std::string& what) {
  Fail(what + ": " + std::strerror(errno));
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view name = argv[i];
    if (name == "--log") {
      o.log = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    if (name == "--cwd") {
      o.cwd = value;
    } else if (name == "--env") {
      o.env.emplace_back(value);
    } else if (name == "--until") {
      o.until.emplace_back(value);
    } else if (name == "--key") {
      o.keys.emplace_back(value);
    } else if (name == "--answer-ms") {
      o.answer_delay = milliseconds(std::atoi(value));
    } else if (name == "--timeout-ms") {
      o.timeout = milliseconds(std::atoi(value));
    } else {
      return std::nullopt;
    }
  }
  if (i + 1 >= argc || o.until.empty()) return std::nullopt;
  o.argv.assign(argv + i + 1, argv + argc);
  o.argv.push_back(nullptr);
  return o;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The started program: killed with its session and reaped unless it was reaped already.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (status_) return;
    ::kill(-pid_, SIGKILL);  // its session, once it has made one
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The exit status once it has ended (128 + N after signal N).
  std::optional<int> Poll() {
    int status = 0;
    if (!status_ && ::wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
  }
  // The page faults it took without reading from disk, once it has ended.
  long MinorFaults() const { return usage_.ru_minflt; }

 private:
  pid_t pid_;
  std::optional<int> status_;
  rusage usage_{};
};

// The far side of a new pseudo-terminal of 80x25, opened without becoming ours.
std::string OpenTerminal(const Fd& master) {
  if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
    FailErrno("no pseudo-terminal");
  }
  char name[128];
  if (::ptsname_r(master.get(), name, sizeof name) != 0) FailErrno("ptsname");
  const winsize size{kRows, kCols, 0, 0};
  if (::ioctl(master.get(), TIOCSWINSZ, &size) != 0) FailErrno("TIOCSWINSZ");
  return name;
}

// In the child: a session of its own with the terminal as its controlling terminal and its
// standard streams, then the program. Only async-signal-safe calls.
[[noreturn]] void RunChild(int terminal, const Options& o, char* const* env) {
  if (::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) ::_exit(126);
  for (int fd = 0; fd < 3; ++fd) {
    if (::dup2(terminal, fd) < 0) ::_exit(126);
  }
  if (terminal > 2) ::close(terminal);
  if (::chdir(o.cwd.c_str()) != 0) ::_exit(126);
  ::execve(o.argv[0], o.argv.data(), env);
  ::_exit(127);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailErrno("write to the terminal");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// What one start-up gave, in times from just before the fork.
struct Times {
  std::optional<Clock::duration> first_byte, question, screen;
  long minor_faults = 0;  // in the whole session
};

Times Run(const Options& o) {
  std::vector<char*> env;
  for (const std::string& e : o.env) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  const Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  const std::string far_name = OpenTerminal(master);
  Fd far(::open(far_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (far.get() < 0) FailErrno("open " + far_name);

  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + o.timeout;
  const pid_t pid = ::fork();
  if (pid < 0) FailErrno("fork");
  if (pid == 0) RunChild(far.get(), o, env.data());
  Child child(pid);
  far.Close();  // so that the master reads end once the program's side is closed

  Times t;
  std::string out;
  size_t matched = 0, match_from = 0;  // --until texts found, and where the next may start
  size_t asked_from = 0;               // where the next question may start
  std::vector<Clock::time_point> answers_due;
  size_t keys_sent = 0, out_at_key = 0;
  Clock::time_point last_output = start;
  bool closed = false;
  while (!closed) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) Fail("timed out");
    while (!answers_due.empty() && answers_due.front() <= now) {
      WriteAll(master.get(), kAnswer);
      answers_due.erase(answers_due.begin());
    }
    // The next key goes once the output is quiet, and after the key before has had its answer.
    const bool key_waits = t.screen && keys_sent < o.keys.size();
    if (key_waits && (keys_sent == 0 || out.size() > out_at_key) && now - last_output >= kQuiet) {
      WriteAll(master.get(), o.keys[keys_sent++]);
      out_at_key = out.size();
      continue;
    }
    Clock::time_point wake = deadline;
    if (!answers_due.empty()) wake = std::min(wake, answers_due.front());
    if (key_waits) wake = std::min(wake, std::max(now, last_output + kQuiet));
    const auto wait = std::chrono::ceil<milliseconds>(wake - now).count();
    pollfd p{master.get(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait)) < 0) {
      if (errno == EINTR) continue;
      FailErrno("poll");
    }
    if (p.revents == 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(master.get(), buffer, sizeof buffer);
    const Clock::time_point came = Clock::now();
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // EIO: every copy of the program's side is closed
      closed = true;
      break;
    }
    if (o.log) std::fprintf(stderr, "%9.3f ms  %zd bytes\n", Ms(came - start), n);
    out.append(buffer, static_cast<size_t>(n));
    last_output = came;
    if (!t.first_byte) t.first_byte = came - start;
    for (size_t at; (at = out.find(kQuestion, asked_from)) != std::string::npos;) {
      if (!t.question) t.question = came - start;
      answers_due.push_back(came + o.answer_delay);
      asked_from = at + kQuestion.size();
    }
    while (matched < o.until.size()) {
      const size_t at = out.find(o.until[matched], match_from);
      if (at == std::string::npos) break;
      match_from = at + o.until[matched++].size();
    }
    if (matched == o.until.size() && !t.screen) t.screen = came - start;
  }
  std::optional<int> status;
  while (!(status = child.Poll())) {
    if (Clock::now() >= deadline) Fail("the program has not ended");
    ::usleep(1000);
  }
  const std::string ended = "the program ended with " + std::to_string(*status);
  if (!t.screen) Fail(ended + " before its first screen: " + out.substr(0, 400));
  if (keys_sent < o.keys.size()) Fail(ended + " before every key went in");
  if (*status != 0) Fail(ended);
  t.minor_faults = child.MinorFaults();
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fputs(
        "usage: lumeno-first-screen [--cwd DIR] [--env NAME=VALUE]... [--answer-ms N]\n"
        "         --until TEXT [--until TEXT]... [--key BYTES]... [--timeout-ms N] [--log]\n"
        "         -- PROGRAM [ARGS...]\n",
        stderr);
    return 2;
  }
  try {
    const Times t = Run(*options);
    const auto field = [](const std::optional<Clock::duration>& d) {
      return d ? std::to_string(Ms(*d)) : std::string("null");
    };
    std::printf(
        "{\"first_byte_ms\": %s, \"question_ms\": %s, \"screen_ms\": %s, "
        "\"minor_faults\": %ld}\n",
        field(t.first_byte).c_str(), field(t.question).c_str(), field(t.screen).c_str(),
        t.minor_faults);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumeno-first-screen: %s\n", e.what());
    return 1;
  }
}
