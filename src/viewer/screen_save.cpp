/*
 * Turns the cell screen into UTF-8 text and writes it to the first numbered file name that is
 * still free. The text is taken once, before the loop, so no message box or status note of this
 * code can get into it. Creating the file is also the test for a free name, so there is no
 * separate check that could go out of date.
 */
#include "viewer/screen_save.h"

#include "core/cp437.h"
#include "core/fault.h"
#include "core/fault_message.h"
#include "core/text_join.h"
#include "platform/reader_files.h"
#include "viewer/feature_view.h"
#include "viewer/status_line.h"

namespace lumeno::viewer {
namespace {

constexpr int kScreenFiles = 99;

// Pads to two digits: 7 gives LUMENO07.TXT and 42 gives LUMENO42.TXT.
std::string ScreenFileName(int n) {
  return Joined({"LUMENO", n < 10 ? "0" : "", Decimal(n), ".TXT"});
}

std::string PathIn(const std::string& directory, const std::string& name) {
  return directory == "." ? name : Joined({directory, "/", name});
}

}  // namespace

std::string ScreenText(const CellScreen& screen) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string cells;
    for (int col = 0; col < kScreenCols; ++col) {
      cells += static_cast<char>(screen.At(row, col).ch);
    }
    // A zero byte shows as a blank, and goes with the trailing ones.
    cells.erase(cells.find_last_not_of(std::string_view(" \0", 2)) + 1);
    // Trimmed before conversion, while one byte is still one cell. In a blank row find_last_not_of
    // gives npos, which wraps to 0 with the + 1, so only the new line remains.
    text += Cp437ToUtf8(cells) + "\n";
  }
  return text;
}

void DiskScreenSave(const FeatureView& feature) {
  const std::string text = ScreenText(feature.book.toolkit.screen());
  // The error log's directory is the current one.
  for (int n = 1; n <= kScreenFiles; ++n) {
    const std::string name = ScreenFileName(n);
    try {
      // False moves on to the next number; a fault ends the whole attempt.
      if (!platform::CreateNewFile(PathIn(feature.screenFolder, name), text)) continue;
    } catch (const Fault& fault) {
      feature.book.toolkit.MessageBox(
          Joined({"The screen was not saved: ", FaultMessage(fault.code())}), 0);
      return;
    }
    ShowStatusNote(feature.book, Joined({"Screen saved to ", name}));
    return;
  }
  feature.book.toolkit.MessageBox(Joined({"The screen was not saved:\r", ScreenFileName(1), " to ",
                                          ScreenFileName(kScreenFiles), " all exist"}),
                                  0);
}

}  // namespace lumeno::viewer
