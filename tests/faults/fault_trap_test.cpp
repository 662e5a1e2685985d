/*
 * Tests how nested traps hand a fault to a report. RunUnderTrap runs a body, and when a Fault
 * comes out it records code, line and device in the shared FaultState and calls the report. The
 * report normally ends the program by throwing ProgramEnd, which passes through the outer traps; a
 * Fault of its own goes on to the next trap outwards.
 */
#include "faults/fault_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fault.h"
#include "core/program_end.h"

namespace lumeno::faults {
namespace {

// A report that records what it saw, then either ends the program or fails itself.
struct FakeReport {
  FaultState& state;
  // Entries are code@line. Tests pass the report by std::ref, so that these entries and
  // failuresLeft stay in one object across nested traps.
  std::vector<std::string> seen;
  int failuresLeft = 0;
  void operator()() {
    seen.push_back(std::to_string(state.code) + "@" + std::to_string(state.line));
    // With failuresLeft at 1 the first call throws a disk fault, 61, and the second ends the
    // program.
    if (failuresLeft-- > 0) throw Fault(fault_code::kDiskFull);
    throw ProgramEnd{0};
  }
};

TEST(FaultTrap, InnermostTrapCatchesWithItsLine) {
  FaultState state;
  FakeReport report{state, {}};
  EXPECT_THROW(RunUnderTrap(
                   state, trap_line::kFormLoad,
                   [&] {
                     RunUnderTrap(
                         state, trap_line::kOpenBook,
                         [] { throw Fault(fault_code::kBadRecordNumber); }, std::ref(report));
                   },
                   std::ref(report)),
               ProgramEnd);
  EXPECT_EQ(report.seen, (std::vector<std::string>{"63@28"}));
}

TEST(FaultTrap, FaultInsideTheReportGoesToTheEnclosingTrap) {
  FaultState state;
  FakeReport report{state, {}, 1};
  EXPECT_THROW(RunUnderTrap(
                   state, trap_line::kFormLoad,
                   [&] {
                     RunUnderTrap(
                         state, trap_line::kLoadChapter,
                         [] { throw Fault(fault_code::kInvalidPropertyArrayIndex); },
                         std::ref(report));
                   },
                   std::ref(report)),
               ProgramEnd);
  // The second entry has the outer trap's line, 200: the disk fault was raised inside the inner
  // report, where the inner trap no longer catches.
  EXPECT_EQ(report.seen, (std::vector<std::string>{"381@1000", "61@200"}));
}

TEST(FaultTrap, FaultInsideTheReportOfTheOutermostTrapEscapes) {
  FaultState state;
  FakeReport report{state, {}, 1};
  try {
    RunUnderTrap(
        state, trap_line::kPageListKeyDown, [] { throw Fault(fault_code::kOverflow); },
        std::ref(report));
    FAIL() << "the report's fault should escape";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code(), fault_code::kDiskFull);
  }
  EXPECT_EQ(report.seen, (std::vector<std::string>{"6@201"}));
}

TEST(FaultTrap, InstallingResetsCodeAndLineButKeepsTheDevice) {
  FaultState state{.code = 5, .line = 7, .deviceCode = 3, .deviceName = "vda:"};
  // The body raises nothing, so the zeros come from the installing itself and not from a fault.
  RunUnderTrap(
      state, trap_line::kFormLoad, [] {}, [] {});
  EXPECT_EQ(state.code, 0);
  EXPECT_EQ(state.line, 0);
  EXPECT_EQ(state.deviceCode, 3);
  EXPECT_EQ(state.deviceName, "vda:");
}

TEST(FaultTrap, DeviceFailureIsRecorded) {
  FaultState state;
  FakeReport report{state, {}};
  EXPECT_THROW(
      RunUnderTrap(
          state, trap_line::kLoadChapter,
          [] { throw Fault(fault_code::kDeviceIoError, DeviceFailure{.code = 5, .name = "sdb:"}); },
          std::ref(report)),
      ProgramEnd);
  EXPECT_EQ(state.deviceCode, 5);
  EXPECT_EQ(state.deviceName, "sdb:");
}

}  // namespace
}  // namespace lumeno::faults
