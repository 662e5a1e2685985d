#include "dialogs/diagnostic_report.h"

#include <string>

#include "core/fault_message.h"
#include "core/number_text.h"
#include "core/program_end.h"
#include "faults/error_log.h"
#include "toolkit/toolkit.h"

namespace lumeno::dialogs {
namespace {

// "─►" in code page 437.
constexpr std::string_view kArrow = "\xC4\x10";

std::string Labelled(std::string_view label, std::string_view rest) {
  std::string line(label);
  line += kArrow;
  line += rest;
  return line;
}

std::string CodeLine(std::string_view label, float viewerCode, float bookCode) {
  return Labelled(label, SignedText(viewerCode) + " " + SignedText(bookCode));
}

// The figure's digits, blanks to the next tab stop (every 14 columns), then the label.
std::string FigureLine(std::int32_t figure, std::string_view label) {
  std::string line = std::to_string(figure);
  // Adds 1 to 14 blanks, never none: 65536 has 5 digits and gets 9, while 14 characters would get
  // a full 14. The longest std::int32_t, 11 characters with its sign, still gets 3, so every label
  // starts in column 15.
  line.append(14 - line.size() % 14, ' ');
  line += label;
  return line;
}

// What the screen shows, in one piece for one write. The figures are measured anew for
// each block, the log's included: each shows the memory as it is when the block is made.
std::vector<std::string> ScreenLines(const ReportInputs& inputs) {
  std::vector<std::string> lines =
      ReportHeader(inputs.labels, inputs.bookCodes, platform::MeasureMemory());
  // Without a pending fault the header stands alone, with no empty line after it.
  if (inputs.faults.code > 0) {
    lines.emplace_back();
    for (std::string& line : FaultBlock(inputs.faults, platform::MeasureMemory())) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> ReportHeader(const ReportLabels& labels,
                                      const std::array<float, 3>& bookCodes,
                                      const platform::MemoryFigures& memory) {
  // Each line moved in as it is made (a list in braces would be copied line by line); lines 2
  // and 6 stay blank.
  std::vector<std::string> lines(11);
  lines[0] = Labelled("Version ", " " + labels.versionLabel);
  lines[1] = Labelled("Serial# ", " " + labels.serialLabel);
  lines[3] = CodeLine("Code V ", labels.viewerCodes[0], bookCodes[0]);
  lines[4] = CodeLine("Code B ", labels.viewerCodes[1], bookCodes[1]);
  lines[5] = CodeLine("Code S ", labels.viewerCodes[2], bookCodes[2]);
  lines[7] = Labelled("Code 1  ", SignedText(std::int64_t{memory.stringSpace}));
  lines[8] = Labelled("Code 2  ", SignedText(std::int64_t{memory.farMemory}));
  lines[9] = Labelled("Code 3  ", SignedText(std::int64_t{memory.stackSpace}));
  lines[10] = Labelled("Code 5  ", SignedText(std::int64_t{memory.formDataSpace}));
  return lines;
}

std::vector<std::string> FaultBlock(const faults::FaultState& faults,
                                    const platform::MemoryFigures& memory) {
  std::vector<std::string> lines(9);
  lines[0] = "Error ->" + PrintedText(std::int64_t{faults.code});
  lines[1] = "Error$ -> " + std::string(FaultMessage(faults.code));
  lines[2] = "ErLine ->" + PrintedText(std::int64_t{faults.line});
  lines[3] = "ErDiv  ->" + PrintedText(std::int64_t{faults.deviceCode});
  lines[4] = "Erdev$ -> " + faults.deviceName;
  lines[5] = FigureLine(memory.stringSpace, "Remaining space for temporary strings (in bytes)");
  lines[6] = FigureLine(memory.farMemory, "Remaining space in far memory for data and code");
  lines[7] = FigureLine(memory.stackSpace, "Remaining stack space (in bytes)");
  lines[8] = FigureLine(memory.formDataSpace,
                        "Remaining space within the data segment of the current form");
  return lines;
}

void DiagnosticReport(const ReportInputs& inputs) {
  tk::Toolkit& toolkit = inputs.toolkit;
  toolkit.HideForms();
  toolkit.ClearScreen();
  toolkit.WriteLines(ScreenLines(inputs));
  if (inputs.faults.code > 0) {
    // The callback may be empty, and calling an empty std::function would throw
    // std::bad_function_call before the log is written.
    if (inputs.closeAllFiles) inputs.closeAllFiles();
    faults::AppendToErrorLog(inputs.logPath, FaultBlock(inputs.faults, platform::MeasureMemory()));
  }
  // An exception rather than std::exit lets the destructors of the calling frames run on the way
  // to whoever catches it.
  throw ProgramEnd{0};
}

}  // namespace lumeno::dialogs
