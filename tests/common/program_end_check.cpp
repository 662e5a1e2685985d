/*
 * Turns the plain lines and exit code of a finished run into an Ending, then holds the error log
 * against it. ReadEnding strips the three closing lines of a fatal fault, if the code is 255, and
 * passes the rest to ReadReport; exit code 0 needs a report, and other codes are refused. The nine
 * fault lines kept in the Ending are what CheckLog later looks for in the text added to the log.
 * Parsers return either their result or a sentence on the first thing that is wrong.
 */
#include "common/program_end_check.h"

#include <cctype>

#include "core/fault_message.h"

namespace lumeno::stress {
namespace {

constexpr std::string_view kArrow = "\xC4\x10";
constexpr std::string_view kPressAnyKey = "Press any key to return to system";
constexpr std::size_t kHeaderLines = 11;
// One empty line and the nine lines of the block, so a full report has 11 + 10 = 21 lines.
constexpr std::size_t kFaultLines = 10;

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of a shorter text, which then compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// " 63 " after `label`, as the printed form of a number writes it.
std::optional<int> PrintedNumber(std::string_view line, std::string_view label) {
  if (!StartsWith(line, label)) return std::nullopt;
  std::string_view rest = line.substr(label.size());
  // The shortest form is three characters: a sign or blank, one digit and the closing blank.
  if (rest.size() < 3 || rest.back() != ' ') return std::nullopt;
  const bool negative = rest.front() == '-';
  if (!negative && rest.front() != ' ') return std::nullopt;
  // Drops the sign column and the closing blank: " 63 " becomes "63".
  rest = rest.substr(1, rest.size() - 2);
  // Nine digits at most keep the value within int; ten could overflow it.
  if (rest.empty() || rest.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : rest) {
    // The cast matters because isdigit is undefined for negative values, which a plain char above
    // 127 can give.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The figure's digits, blanks to column 15, the label.
bool FigureLine(std::string_view line, std::string_view label) {
  // The position of the first blank is also the number of digits. With 13 at most, a blank still
  // separates them from the label at index 14.
  const std::size_t digits = line.find(' ');
  if (digits == 0 || digits == std::string_view::npos || digits > 13) return false;
  for (std::size_t i = 0; i < digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  }
  // Proves that index 14 exists and that only blanks lie before it, so the substr can't throw.
  // "655360" is followed by eight blanks.
  return line.find_first_not_of(' ', digits) == 14 && line.substr(14) == label;
}

constexpr std::string_view kFigureLabels[] = {
    "Remaining space for temporary strings (in bytes)",
    "Remaining space in far memory for data and code",
    "Remaining stack space (in bytes)",
    "Remaining space within the data segment of the current form",
};

// Gives an empty optional for a sound report without a fault, a filled one for a report with a
// fault block, and a string for lines that don't fit.
std::variant<std::optional<ReportedFault>, std::string> ReadReport(
    const std::vector<std::string>& lines) {
  // The two accepted lengths also guarantee that the fixed indexes used below exist.
  if (lines.size() != kHeaderLines && lines.size() != kHeaderLines + kFaultLines) {
    return "a report of " + std::to_string(lines.size()) + " lines";
  }
  if (!StartsWith(lines[0], std::string("Version ") + std::string(kArrow)) ||
      !StartsWith(lines[1], std::string("Serial# ") + std::string(kArrow)) ||
      !StartsWith(lines[3], std::string("Code V ") + std::string(kArrow)) ||
      !StartsWith(lines[10], std::string("Code 5  ") + std::string(kArrow))) {
    return "a report header that reads '" + lines[0] + "' ...";
  }
  if (lines.size() == kHeaderLines) return std::optional<ReportedFault>{};
  if (!lines[kHeaderLines].empty()) return "no empty line before the fault block";
  // Starts after the empty line, so block[0] is the "Error ->" line and block[8] the last figure
  // line.
  const auto block = std::vector<std::string>(lines.begin() + kHeaderLines + 1, lines.end());
  ReportedFault fault;
  const auto code = PrintedNumber(block[0], "Error ->");
  const auto line = PrintedNumber(block[2], "ErLine ->");
  const auto device = PrintedNumber(block[3], "ErDiv  ->");
  if (!code || !line || !device || !StartsWith(block[1], "Error$ -> ") ||
      !StartsWith(block[4], "Erdev$ -> ")) {
    return "a fault block that reads '" + block[0] + "' '" + block[1] + "' '" + block[2] + "'";
  }
  fault.code = *code;
  // Both text labels are ten characters long, blank included, and were matched above. What follows
  // may be empty.
  fault.message = block[1].substr(10);
  fault.line = *line;
  fault.deviceCode = *device;
  fault.deviceName = block[4].substr(10);
  // The printed text must be the one FaultMessage gives for the printed code, and not the general
  // text.
  if (fault.message != FaultMessage(fault.code) || fault.message == "Unprintable error") {
    return "fault " + std::to_string(fault.code) + " reported as '" + fault.message + "'";
  }
  if (fault.line != 28 && fault.line != 200 && fault.line != 201 && fault.line != 1000) {
    return "fault line " + std::to_string(fault.line) + ", which no trap has";
  }
  // Just the shape and label of the figures are tested, since their values may differ from run to
  // run.
  for (std::size_t i = 0; i < 4; ++i) {
    if (!FigureLine(block[5 + i], kFigureLabels[i])) return "figure line '" + block[5 + i] + "'";
  }
  fault.logLines = block;
  return std::optional<ReportedFault>{fault};
}

}  // namespace

std::variant<Ending, std::string> ReadEnding(const std::vector<std::string>& lines, int exitCode) {
  Ending ending;
  ending.exitCode = exitCode;
  std::vector<std::string> reportLines = lines;
  if (exitCode == 255) {
    // A new line, the message and where, the prompt; a report may stand before them.
    const std::size_t n = lines.size();
    // The length test comes first because the two indexes would wrap around on fewer than three
    // lines.
    if (n < 3 || lines[n - 1] != kPressAnyKey || !lines[n - 3].empty()) {
      return std::string("exit code 255 without the fatal-fault lines");
    }
    const std::string& where = lines[n - 2];
    const std::size_t in = where.find(" in line ");
    if (in == std::string::npos || where.find(" of module ") == std::string::npos ||
        where.find(" at address 0x") == std::string::npos) {
      return "fatal-fault line '" + where + "'";
    }
    ending.fatalMessage = where.substr(0, in);
    bool known = false;
    // The fatal line carries no fault code, so its message is looked for among those of codes 1 to
    // 999.
    for (int code = 1; code < 1000 && !known; ++code) {
      known = FaultMessage(code) == ending.fatalMessage;
    }
    if (!known || ending.fatalMessage == "Unprintable error")
      return "fatal fault '" + ending.fatalMessage + "', which has no message of its own";
    // Cuts off the three closing lines: 14 lines leave a report of 11, and 24 leave one of 21.
    // With nothing left the run ended without a report, which is valid here.
    reportLines.resize(n - 3);
    if (reportLines.empty()) return ending;
  } else if (exitCode != 0) {
    return "exit code " + std::to_string(exitCode);
  }
  // Exit code 0 arrives with its lines uncut, so a run that wrote nothing fails as a report of 0
  // lines.
  auto report = ReadReport(reportLines);
  if (auto* broken = std::get_if<std::string>(&report)) return *broken;
  ending.report = true;
  ending.fault = std::get<std::optional<ReportedFault>>(report);
  return ending;
}

std::variant<std::vector<std::vector<std::string>>, std::string> LogEntries(
    const std::string& log) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < log.size()) {
    const std::size_t end = log.find("\r\n", pos);
    // Each line needs its own CR LF, the last one too. An empty log never enters the loop and
    // yields no entries.
    if (end == std::string::npos) return "a last line without CR LF";
    lines.push_back(log.substr(pos, end - pos));
    pos = end + 2;
  }
  if (lines.size() % 9 != 0) return std::to_string(lines.size()) + " lines, no whole entries";
  std::vector<std::vector<std::string>> entries;
  for (std::size_t i = 0; i < lines.size(); i += 9) {
    std::vector<std::string> entry(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                   lines.begin() + static_cast<std::ptrdiff_t>(i + 9));
    // Samples the first, third and ninth lines, enough to notice entries that have slipped out of
    // step.
    if (!PrintedNumber(entry[0], "Error ->") || !PrintedNumber(entry[2], "ErLine ->") ||
        !FigureLine(entry[8], kFigureLabels[3])) {
      return "entry " + std::to_string(i / 9 + 1) + " reads '" + entry[0] + "' ...";
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::string> CheckLog(const Ending& ending, const std::string& before,
                                    const std::string& after) {
  // A fault block followed by exit code 255 counts as not logged, so the log must then be
  // unchanged.
  const bool logged = ending.exitCode == 0 && ending.fault.has_value();
  if (!logged) {
    if (after != before) return std::string("the log changed without a fault reported");
    return std::nullopt;
  }
  // The old text must still stand at the front, byte for byte. This also ensures that the substr
  // below starts within `after`.
  if (after.size() < before.size() || after.compare(0, before.size(), before) != 0) {
    return std::string("the log lost what it held");
  }
  auto entries = LogEntries(after.substr(before.size()));
  if (auto* broken = std::get_if<std::string>(&entries)) return "the new log text: " + *broken;
  const auto& added = std::get<std::vector<std::vector<std::string>>>(entries);
  // Both a missing entry and a repeated one are refused.
  if (added.size() != 1) return std::to_string(added.size()) + " log entries added";
  for (std::size_t i = 0; i < 5; ++i) {
    if (added[0][i] != ending.fault->logLines[i]) {
      return "log line '" + added[0][i] + "' for '" + ending.fault->logLines[i] + "'";
    }
  }
  return std::nullopt;
}

}  // namespace lumeno::stress
