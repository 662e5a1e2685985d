// Reads how a run ended from the plain lines it wrote: the diagnostic report (exit code 0)
// or the fatal-fault handling (exit code 255), and checks the error log against it.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumeno::stress {

struct ReportedFault {
  int code = 0;
  std::string message;
  int line = 0;
  int deviceCode = 0;
  std::string deviceName;
  std::vector<std::string> logLines;  // the nine lines the log must receive
};

struct Ending {
  int exitCode = 0;
  bool report = false;                 // a report is on the screen
  std::optional<ReportedFault> fault;  // the report's fault block
  std::string fatalMessage;            // 255: the message of the fatal-fault handling
};

// The ending the lines show for `exitCode`, or what is wrong with them.
std::variant<Ending, std::string> ReadEnding(const std::vector<std::string>& lines, int exitCode);

// The log after a run must be the log before it plus, for a report with a fault block that
// ended with exit code 0, exactly that block's nine lines (memory figures may differ).
std::optional<std::string> CheckLog(const Ending& ending, const std::string& before,
                                    const std::string& after);

// The log's entries: nine lines each, ended by CR LF; what is wrong with it otherwise.
std::variant<std::vector<std::vector<std::string>>, std::string> LogEntries(const std::string& log);

}  // namespace lumeno::stress
