// The report every end of the program goes through.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "faults/fault_state.h"
#include "platform/memory_figures.h"

namespace lumeno::tk {
class Toolkit;
}

namespace lumeno::dialogs {

// The build values that the report prints, as the start-up set them.
struct ReportLabels {
  std::string versionLabel;
  std::string serialLabel;
  std::array<float, 3> viewerCodes{};
};

struct ReportInputs {
  tk::Toolkit& toolkit;
  const faults::FaultState& faults;
  const ReportLabels& labels;
  std::array<float, 3> bookCodes;  // codeV, codeB, codeS of the page read last
  std::function<void()> closeAllFiles;
  std::string logPath;  // the error log, where the viewer was told to keep it
};

// The eleven header lines (CP437 text).
std::vector<std::string> ReportHeader(const ReportLabels& labels,
                                      const std::array<float, 3>& bookCodes,
                                      const platform::MemoryFigures& memory);
// Lines 2 to 10 of the fault block: what the screen shows after its empty line, and what
// the log receives.
std::vector<std::string> FaultBlock(const faults::FaultState& faults,
                                    const platform::MemoryFigures& memory);

// Takes the form off the screen, prints the report, appends the fault block to the log
// when a fault is pending, and ends the program with exit code 0 (ProgramEnd). A fault
// while the log is written is raised from here, after the screen report.
[[noreturn]] void DiagnosticReport(const ReportInputs& inputs);

}  // namespace lumeno::dialogs
