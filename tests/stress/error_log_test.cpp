// The error log under pressure: viewers faulting at the same moment, and a log that
// cannot be written, which must take the fault path after the screen report and keep
// what the log already held.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "common/program_end_check.h"
#include "common/viewer_run.h"
#include "common/work_dir.h"
#include "core/fault_message.h"
#include "dialogs/diagnostic_report.h"
#include "faults/error_log.h"
#include "fixture_books.h"

namespace lumeno::stress {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Mounts made from here on stay in this process's own mount namespace and vanish with it.
bool PrivateMounts() {
  static const bool ready = [] {
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return ready;
}

TEST(ErrorLog, WritersAppendingAtTheSameMomentLeaveWholeEntries) {
  const testing::WorkDir dir("lumeno-stress");
  const std::string log = (dir.path() / "LUMENO.ERR").string();
  constexpr int kEntriesEach = 300;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> writers;
  for (const int code : {57, 61}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go = 0;
      (void)!::read(gate[0], &go, 1);  // returns when the parent closes its end
      faults::FaultState faults;
      faults.code = static_cast<std::int16_t>(code);
      faults.line = 1000;
      try {
        for (int i = 0; i < kEntriesEach; ++i) {
          faults::AppendToErrorLog(log, dialogs::FaultBlock(faults, platform::MeasureMemory()));
        }
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  auto entries = LogEntries(ReadText(log));
  ASSERT_TRUE(std::holds_alternative<std::vector<std::vector<std::string>>>(entries))
      << std::get<std::string>(entries);
  std::map<std::string, int> counts;
  for (const auto& entry : std::get<0>(entries)) ++counts[entry[0]];
  EXPECT_EQ(counts, (std::map<std::string, int>{{"Error -> 57 ", kEntriesEach},
                                                {"Error -> 61 ", kEntriesEach}}));
}

// Something that keeps the log from being written, made in `dir`, which holds the book.
// Returns the directory to run the viewer in, or nullopt with `skip` set.
struct Obstacle {
  const char* name;
  int code;  // the fault that writing the log raises
  std::function<std::optional<fs::path>(const fs::path& dir, std::string& skip)> make;
};

const std::string kEarlierLog = "Error -> 63 \r\nfrom an earlier run\r\n";

std::optional<fs::path> LogIsADirectory(const fs::path& dir, std::string&) {
  fs::create_directory(dir / "LUMENO.ERR");
  WriteText(dir / "LUMENO.ERR" / "kept", kEarlierLog);
  return dir;
}

std::optional<fs::path> ReadOnlyLog(const fs::path& dir, std::string& skip) {
  if (::geteuid() == 0) {
    skip = "root writes files whatever their mode";
    return std::nullopt;
  }
  WriteText(dir / "LUMENO.ERR", kEarlierLog);
  fs::permissions(dir / "LUMENO.ERR", fs::perms::owner_read | fs::perms::group_read);
  return dir;
}

std::optional<fs::path> ImmutableLog(const fs::path& dir, std::string& skip) {
  WriteText(dir / "LUMENO.ERR", kEarlierLog);
  const int fd = ::open((dir / "LUMENO.ERR").c_str(), O_RDONLY);
  int flags = 0;
  const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  if (!set) skip = "the immutable flag is not available here (needs root and ext2/3/4)";
  return set ? std::optional<fs::path>(dir) : std::nullopt;
}

std::optional<fs::path> ReadOnlyMount(const fs::path& dir, std::string& skip) {
  WriteText(dir / "LUMENO.ERR", kEarlierLog);
  const fs::path mounted = dir / "ro";
  fs::create_directory(mounted);
  // The book and the log seen again through a read-only bind mount of the directory.
  if (!PrivateMounts() || ::mount(dir.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    skip = "read-only bind mounts need root";
    return std::nullopt;
  }
  return mounted;
}

// A small file system filled up to the last byte, the log ending `room` bytes short of a
// page boundary, so that an entry finds `room` bytes and then no space.
std::optional<fs::path> FullDisk(const fs::path& dir, std::string& skip, std::size_t room) {
  const fs::path mounted = dir / "small";
  fs::create_directory(mounted);
  if (!PrivateMounts() || ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=256k") != 0) {
    skip = "mounting a small tmpfs needs root";
    return std::nullopt;
  }
  fs::copy_file(dir / "pagoruna.EXE", mounted / "pagoruna.EXE");
  std::string earlier;
  while (earlier.size() + kEarlierLog.size() <= 8192 - room) earlier += kEarlierLog;
  earlier.resize(8192 - room - 2, '.');
  WriteText(mounted / "LUMENO.ERR", earlier + "\r\n");
  std::ofstream filler(mounted / "filler", std::ios::binary);
  const std::string block(4096, 'F');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  return mounted;
}

// A FIFO that nobody reads: opening it for writing would wait for a reader for good.
std::optional<fs::path> LogIsAFifo(const fs::path& dir, std::string& skip) {
  if (::mkfifo((dir / "LUMENO.ERR").c_str(), 0644) != 0) {
    skip = "no FIFO can be made here";
    return std::nullopt;
  }
  return dir;
}

// The log as a second name of a file elsewhere, which appending would change.
std::optional<fs::path> LogIsAHardLink(const fs::path& dir, std::string&) {
  fs::create_directory(dir / "elsewhere");
  WriteText(dir / "elsewhere" / "outside.txt", kEarlierLog);
  fs::create_hard_link(dir / "elsewhere" / "outside.txt", dir / "LUMENO.ERR");
  return dir;
}

// The null device under the log's name: writing would "succeed" and keep nothing.
std::optional<fs::path> LogIsADevice(const fs::path& dir, std::string& skip) {
  if (::mknod((dir / "LUMENO.ERR").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    skip = "making a device node needs root";
    return std::nullopt;
  }
  return dir;
}

const Obstacle kObstacles[] = {
    {"log is a directory", 75, LogIsADirectory},
    {"log is a FIFO", 75, LogIsAFifo},
    {"log is a hard link", 75, LogIsAHardLink},
    {"log is a device", 75, LogIsADevice},
    {"log is read-only", 75, ReadOnlyLog},
    {"log is immutable", 70, ImmutableLog},
    {"file system is read-only", 70, ReadOnlyMount},
    {"disk is full", 61, [](const fs::path& d, std::string& s) { return FullDisk(d, s, 0); }},
};

// What the log held before: the file, or what the folder in its place held; for a FIFO or
// a device, which cannot be read back, its kind.
std::string LogContent(const fs::path& dir) {
  const fs::path log = dir / "LUMENO.ERR";
  const fs::file_status status = fs::symlink_status(log);
  if (fs::is_fifo(status)) return "(a FIFO)";
  if (fs::is_character_file(status)) return "(a device)";
  return fs::is_directory(status) ? ReadText(log / "kept") : ReadText(log);
}

// While it lives, a viewer blocked in a system call gets EINTR there after ten seconds,
// and again every second after that (the handler is installed without SA_RESTART), so a
// log that would hang the viewer fails the test with a wrong fault instead of hanging it;
// again, since at start-up the report is made twice.
class Watchdog {
 public:
  Watchdog() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &previous_);
    const itimerval timer{.it_interval = {.tv_sec = 1, .tv_usec = 0},
                          .it_value = {.tv_sec = 10, .tv_usec = 0}};
    ::setitimer(ITIMER_REAL, &timer, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

// A caught fault whose report cannot write the log: at start-up the start-up trap takes the
// log's fault and reports it afresh, whose log write fails again; while reading, no trap is
// left. Both end in the fatal-fault handling, after the report, with the log as it was.
void ExpectFaultPathKeepingTheLog(const Obstacle& obstacle) {
  struct Moment {
    const char* name;
    int position;  // the chapter without pages
    std::vector<InputEvent> events;
    int reportedLine;  // the fault line of the report left on the screen
  };
  const Moment moments[] = {
      {"at start-up", 1, {}, 200},
      {"opening a chapter", 2, {KeyOf(Key::Left), KeyOf(Key::Enter)}, 1000},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(std::string(obstacle.name) + ", " + moment.name);
    const testing::WorkDir dir("lumeno-stress");
    WriteBook(dir.path(), WithPageCount(FixtureBook({2, 2, 2}), moment.position, 0));
    std::string skip;
    const std::optional<fs::path> runIn = obstacle.make(dir.path(), skip);
    if (!runIn) {
      std::cout << "not tried: " << obstacle.name << ", since " << skip << "\n";
      return;
    }
    const std::string before = LogContent(*runIn);
    Script script(moment.events);
    const RunEnd end = [&] {
      const Watchdog watchdog;
      return RunViewer(*runIn, std::ref(script));
    }();
    const std::string after = LogContent(*runIn);
    ::umount2(runIn->c_str(), MNT_DETACH);  // fails harmlessly where nothing is mounted

    ASSERT_EQ(end.exitCode, std::optional<int>(255));
    auto read = ReadEnding(end.lines, 255);
    ASSERT_TRUE(std::holds_alternative<Ending>(read)) << std::get<std::string>(read);
    const Ending& ending = std::get<Ending>(read);
    EXPECT_EQ(ending.fatalMessage, FaultMessage(obstacle.code));
    ASSERT_TRUE(ending.report && ending.fault);
    EXPECT_EQ(ending.fault->line, moment.reportedLine);
    EXPECT_EQ(ending.fault->code, moment.reportedLine == 200 ? obstacle.code : 381);
    EXPECT_TRUE(after == before) << "the log went from " << before.size() << " to " << after.size()
                                 << " bytes, ending '"
                                 << after.substr(before.size() -
                                                 std::min<std::size_t>(before.size(), 20))
                                 << "'";
  }
}

TEST(ErrorLog, ALogThatCannotBeWrittenTakesTheFaultPathAndKeepsItsContent) {
  for (const Obstacle& obstacle : kObstacles) ExpectFaultPathKeepingTheLog(obstacle);
}

// A disk with room for part of an entry: the torn part is taken back, the fault stays 61.
TEST(ErrorLog, AFullDiskLeavesNoPartOfAnEntry) {
  ExpectFaultPathKeepingTheLog(
      {"disk is full after part of an entry", 61,
       [](const fs::path& d, std::string& s) { return FullDisk(d, s, 100); }});
}

}  // namespace
}  // namespace lumeno::stress
