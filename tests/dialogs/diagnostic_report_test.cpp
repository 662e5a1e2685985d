/*
 * Checks the diagnostic report as the headless backend and the log file received it, then the
 * appending to the log by itself on paths that are not ordinary files. The report leaves by
 * throwing ProgramEnd, which the first fixture turns into an exit code; a Fault passes through to
 * the test. Memory figures are masked before lines are compared. Each test works in a directory of
 * its own, so logs never meet.
 */
#include "dialogs/diagnostic_report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "core/fault.h"
#include "core/program_end.h"
#include "faults/error_log.h"
#include "headless/headless_backend.h"
#include "toolkit/toolkit.h"

namespace lumeno::dialogs {
namespace {

namespace fs = std::filesystem;

// The device fields keep their defaults, which the report shows as "ErDiv  -> 0 " and an empty
// Erdev$.
faults::FaultState Pending(std::int16_t code, std::int32_t line) {
  faults::FaultState state;
  state.code = code;
  state.line = line;
  return state;
}

// The header prints each viewer code with the book's code after it, so the default book codes give
// "Code V" the pair 2 and 2.
const ReportLabels kLabels{.versionLabel = "1.0", .serialLabel = "SN-1", .viewerCodes = {2, 0, 0}};

class DiagnosticReportTest : public ::testing::Test {
 protected:
  // Runs the report and returns the exit code it ends with.
  int Run(const faults::FaultState& faults, std::array<float, 3> bookCodes = {2, 0, 0}) {
    // The toolkit goes when Run returns; backend_ belongs to the fixture, so the tests can still
    // read what reached the screen.
    tk::Toolkit toolkit(backend_);
    try {
      DiagnosticReport(ReportInputs{.toolkit = toolkit,
                                    .faults = faults,
                                    .labels = kLabels,
                                    .bookCodes = bookCodes,
                                    .closeAllFiles = [this] { ++closes_; },
                                    .logPath = log_});
    } catch (const ProgramEnd& end) {
      return end.exitCode;
    }
    ADD_FAILURE() << "the report must end the program";
    return -1;
  }

  std::string LogBytes() const {
    // Binary, so that CR LF can be checked byte for byte. A log that does not exist reads as an
    // empty string.
    std::ifstream in(log_, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }

  testing::WorkDir dir_{"lumeno-report"};
  // Built from dir_, which therefore has to be declared first.
  std::string log_ = dir_.In("LUMENO.ERR");
  headless::HeadlessBackend backend_;
  int closes_ = 0;
};

// Memory figures change from run to run (and read 0 where a sanitizer owns the heap):
// compare them as "N".
std::string Masked(const std::string& line) {
  const std::size_t label = line.find("Remaining");
  if (label != std::string::npos && label > 0 &&
      std::isdigit(static_cast<unsigned char>(line[0]))) {
    // The padding before the label goes too: "4096" and any run of blanks before "Remaining"
    // become "N Remaining". That lets one list serve for the screen and the masked figures.
    return "N " + line.substr(label);
  }
  // The digit tells the memory lines from the "Code V", "Code B" and "Code S" lines, whose values
  // are fixed and stay as they are.
  if (line.rfind("Code ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[5]))) {
    // The position after the last character that is not a digit, which is where the closing number
    // starts: "Code 1" with 4096 at its end keeps everything up to the 4.
    const std::size_t digits = line.find_last_not_of("0123456789") + 1;
    return line.substr(0, digits) + "N";
  }
  return line;
}

std::vector<std::string> MaskedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(Masked(line));
  return out;
}

// The eleven header lines in their masked form, shared by the tests that compare the whole screen.
const std::vector<std::string> kHeader{
    "Version \xC4\x10 1.0",
    "Serial# \xC4\x10 SN-1",
    "",
    "Code V \xC4\x10 2  2",
    "Code B \xC4\x10 0  0",
    "Code S \xC4\x10 0  0",
    "",
    "Code 1  \xC4\x10 N",
    "Code 2  \xC4\x10 N",
    "Code 3  \xC4\x10 N",
    "Code 5  \xC4\x10 N",
};

TEST_F(DiagnosticReportTest, WithoutFaultShowsTheHeaderOnlyAndLeavesTheLogAlone) {
  EXPECT_EQ(Run(faults::FaultState{}), 0);
  EXPECT_TRUE(backend_.leftFullScreen());
  EXPECT_TRUE(backend_.cleared());
  EXPECT_EQ(MaskedLines(backend_.lines()), kHeader);
  // All the lines have to arrive in a single write.
  EXPECT_EQ(backend_.lineWrites(), 1);
  EXPECT_FALSE(fs::exists(log_));
  // Files are closed only on the way to writing a fault; without one the callback is not run.
  EXPECT_EQ(closes_, 0);
}

TEST_F(DiagnosticReportTest, BeforeAnyPageTheBookCodesReadZero) {
  Run(faults::FaultState{}, {0, 0, 0});
  // The viewer's code comes first, so 2 stays and the book's 0 follows it.
  EXPECT_EQ(backend_.lines()[3], "Code V \xC4\x10 2  0");
  EXPECT_EQ(backend_.lines()[4], "Code B \xC4\x10 0  0");
}

TEST_F(DiagnosticReportTest, FaultBlockOnScreenAndInTheLog) {
  EXPECT_EQ(Run(Pending(63, 28)), 0);
  const std::vector<std::string> block{
      "Error -> 63 ",
      "Error$ -> Bad record number",
      "ErLine -> 28 ",
      "ErDiv  -> 0 ",
      "Erdev$ -> ",
      "N Remaining space for temporary strings (in bytes)",
      "N Remaining space in far memory for data and code",
      "N Remaining stack space (in bytes)",
      "N Remaining space within the data segment of the current form",
  };
  std::vector<std::string> screen = kHeader;
  // The empty line parts header and block on the screen; the log does not get it.
  screen.emplace_back("");
  screen.insert(screen.end(), block.begin(), block.end());
  EXPECT_EQ(MaskedLines(backend_.lines()), screen);
  EXPECT_EQ(backend_.lineWrites(), 1);  // header and fault block together
  EXPECT_EQ(closes_, 1);

  // The log holds exactly the nine lines, CR LF each; the figures start their labels at
  // column 15.
  const std::string log = LogBytes();
  std::vector<std::string> logged;
  std::string::size_type start = 0;
  for (auto end = log.find("\r\n"); end != std::string::npos; end = log.find("\r\n", start)) {
    logged.push_back(log.substr(start, end - start));
    start = end + 2;
  }
  // After the loop `start` lies behind the last CR LF, so this fails if any text follows without a
  // line end.
  EXPECT_EQ(start, log.size());
  // ASSERT ends the test on a wrong count, since the loops below index up to 8.
  ASSERT_EQ(logged.size(), 9u);
  for (std::size_t i = 5; i < 9; ++i) {
    // find counts from 0, so 14 is column 15.
    EXPECT_EQ(logged[i].find("Remaining"), 14u) << logged[i];
  }
  // Figures are padded to the tab stop, so the masked forms hold the same labels.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(logged[i], block[i]);
}

TEST_F(DiagnosticReportTest, TwoFaultsLeaveTwoEntriesAndKeepWhatWasThere) {
  { std::ofstream(log_, std::ios::binary) << "earlier\r\n"; }
  Run(Pending(381, 1000));
  // The name's trailing blanks have to reach the log unchanged.
  Run(faults::FaultState{.code = 999, .line = 201, .deviceCode = -32763, .deviceName = "LPT1    "});
  const std::string log = LogBytes();
  EXPECT_EQ(log.rfind("earlier\r\nError -> 381 \r\nError$ -> Invalid property array index\r\n"
                      "ErLine -> 1000 \r\n",
                      0),
            0u);
  // A number carries a blank where a minus would stand, so -32763 follows the arrow directly while
  // 999 and 201 have a gap.
  EXPECT_NE(log.find("Error -> 999 \r\nError$ -> Unprintable error\r\nErLine -> 201 \r\n"
                     "ErDiv  ->-32763 \r\nErdev$ -> LPT1    \r\n"),
            std::string::npos);
  // One line that was there before and nine for each of the two faults: 1 + 9 + 9.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 19);
}

TEST_F(DiagnosticReportTest, LogThatIsADirectoryFaultsAfterTheScreenReport) {
  fs::create_directory(log_);
  // Run is not used here, as the test has to catch the Fault itself and passes no callback for
  // closing files.
  tk::Toolkit toolkit(backend_);
  try {
    DiagnosticReport(ReportInputs{.toolkit = toolkit,
                                  .faults = Pending(63, 28),
                                  .labels = kLabels,
                                  .bookCodes = {2, 0, 0},
                                  .closeAllFiles = {},
                                  .logPath = log_});
    FAIL() << "writing the log must fail";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kPathFileAccessError);
  }
  // The screen report is complete although the log failed: 11 header lines, an empty one and 9 of
  // the fault block.
  EXPECT_EQ(backend_.lines().size(), 21u);
}

TEST(ErrorLog, RefusesToFollowALink) {
  const testing::WorkDir work("lumeno-link");
  const fs::path dir = work.path();
  const fs::path target = dir / "elsewhere.txt";
  // The link's target does not exist. An open that followed the link and created the file would
  // make it appear, which the last check would notice.
  fs::create_symlink(target, dir / "LUMENO.ERR");
  try {
    faults::AppendToErrorLog((dir / "LUMENO.ERR").string(), {"x"});
    ADD_FAILURE() << "a link must not be written through";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kPathFileAccessError);
  }
  EXPECT_FALSE(fs::exists(target));
}

// A folder of its own for one test, removed afterwards.
class ErrorLogFile : public ::testing::Test {
 protected:
  // The fault code that appending raised, 0 for none; run in a child process, so that a
  // log that blocks the open fails the test after five seconds instead of hanging it.
  int AppendInChild() const {
    const pid_t pid = ::fork();
    // The child has to leave through _exit: returning would run the fixture's destructors and
    // remove the directory the parent still uses. An exit status keeps 8 bits, hence the mask.
    if (pid == 0) {
      int code = 0;
      try {
        faults::AppendToErrorLog(log_, {"x"});
      } catch (const Fault& fault) {
        code = fault.code();
      }
      ::_exit(code & 0xFF);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so the loop polls every 10 ms
    // until the child ends or the deadline passes. After a kill the second waitpid collects the
    // child.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "appending to the log blocked";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal gives -1, which no fault code from an exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing::WorkDir dir_{"lumeno-log"};
  std::string log_ = dir_.In("LUMENO.ERR");
};

// Opening a FIFO for writing normally waits until someone reads from it, which is why the append
// runs in a child with a deadline.
TEST_F(ErrorLogFile, RefusesAFifoWithoutWaitingForAReader) {
  ASSERT_EQ(::mkfifo(log_.c_str(), 0644), 0);
  EXPECT_EQ(AppendInChild(), fault_code::kPathFileAccessError);
}

TEST_F(ErrorLogFile, RefusesAFifoThatHasAReader) {
  ASSERT_EQ(::mkfifo(log_.c_str(), 0644), 0);
  // O_NONBLOCK lets this end open at once; otherwise it would wait for a writer. With a reader
  // present an open for writing succeeds, so the refusal has to come from the kind of file.
  const int reader = ::open(log_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(AppendInChild(), fault_code::kPathFileAccessError);
  char byte = 0;
  // Bytes written would wait in the FIFO while `reader` is open and make read return 1; 0 or -1
  // means that none came.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the entry went into the FIFO";
  ::close(reader);
}

TEST_F(ErrorLogFile, RefusesAHardLinkAndLeavesTheOtherNameAlone) {
  fs::create_directory(dir_.path() / "elsewhere");
  const fs::path outside = dir_.path() / "elsewhere" / "outside.txt";
  { std::ofstream(outside, std::ios::binary) << "outside\n"; }
  // Both names now lead to the same file, so an append through the log's name would change
  // outside.txt.
  fs::create_hard_link(outside, log_);
  try {
    faults::AppendToErrorLog(log_, {"x"});
    ADD_FAILURE() << "a file of two names must not be written";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kPathFileAccessError);
  }
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside\n");
}

TEST_F(ErrorLogFile, RefusesADeviceNode) {
  // The null device under the log's name: writing "succeeds" and keeps nothing.
  if (::mknod(log_.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  // A write that went through would give 0 here, so the code alone tells the two apart.
  EXPECT_EQ(AppendInChild(), fault_code::kPathFileAccessError);
}

TEST_F(ErrorLogFile, AnOrdinaryFileIsStillAppendedTo) {
  { std::ofstream(log_, std::ios::binary) << "earlier\r\n"; }
  // Two calls, so that the second has to add to the first's lines and not replace them, each line
  // with its own CR LF.
  faults::AppendToErrorLog(log_, {"a", "b"});
  faults::AppendToErrorLog(log_, {"c"});
  std::ifstream in(log_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier\r\na\r\nb\r\nc\r\n");
  // Blocking again: the flag that kept the open from waiting is not left on the file.
  const int fd = ::open(log_.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
}

}  // namespace
}  // namespace lumeno::dialogs
