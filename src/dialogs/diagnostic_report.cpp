/*
 * Builds the closing report as code page 437 lines and ends the program by throwing.
 * DiagnosticReport hides the forms and clears the screen, then writes the header and, when the
 * fault code is above zero, an empty line and the fault block. Only after that are the files
 * closed and a fresh fault block appended to the log, so the report has already been written if
 * the logging throws. The log's memory figures can therefore differ from those on the screen.
 */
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
  return {
      Labelled("Version ", " " + labels.versionLabel),
      Labelled("Serial# ", " " + labels.serialLabel),
      "",
      CodeLine("Code V ", labels.viewerCodes[0], bookCodes[0]),
      CodeLine("Code B ", labels.viewerCodes[1], bookCodes[1]),
      CodeLine("Code S ", labels.viewerCodes[2], bookCodes[2]),
      "",
      Labelled("Code 1  ", SignedText(std::int64_t{memory.stringSpace})),
      Labelled("Code 2  ", SignedText(std::int64_t{memory.farMemory})),
      Labelled("Code 3  ", SignedText(std::int64_t{memory.stackSpace})),
      Labelled("Code 5  ", SignedText(std::int64_t{memory.formDataSpace})),
  };
}

std::vector<std::string> FaultBlock(const faults::FaultState& faults,
                                    const platform::MemoryFigures& memory) {
  return {
      "Error ->" + PrintedText(std::int64_t{faults.code}),
      "Error$ -> " + std::string(FaultMessage(faults.code)),
      "ErLine ->" + PrintedText(std::int64_t{faults.line}),
      "ErDiv  ->" + PrintedText(std::int64_t{faults.deviceCode}),
      "Erdev$ -> " + faults.deviceName,
      FigureLine(memory.stringSpace, "Remaining space for temporary strings (in bytes)"),
      FigureLine(memory.farMemory, "Remaining space in far memory for data and code"),
      FigureLine(memory.stackSpace, "Remaining stack space (in bytes)"),
      FigureLine(memory.formDataSpace,
                 "Remaining space within the data segment of the current form"),
  };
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
