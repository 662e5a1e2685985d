#include "terminal/cell_console_backend.h"

#include <algorithm>
#include <optional>

#include "core/program_end.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_input.h"

namespace lumeno::terminal {
namespace {

class CellConsoleBackend final : public tk::Backend {
 public:
  CellConsoleBackend(std::unique_ptr<platform::TerminalDevice> device, platform::CellOutput& cells)
      : device_(std::move(device)),
        cells_(cells),
        // Keys come decoded: no key strings to read.
        input_(*device_, {}, InputCharset{.utf8 = true}) {
    device_->UseRawModes();
    TakeSize();
    if (tooSmall_) ShowNotice();
  }
  CellConsoleBackend(const CellConsoleBackend&) = delete;
  CellConsoleBackend& operator=(const CellConsoleBackend&) = delete;
  ~CellConsoleBackend() override { LeaveFullScreen(); }

  void Present(const CellScreen& screen) override {
    shown_ = screen;
    if (fullScreen_ && !tooSmall_) Draw();
  }

  std::optional<InputEvent> NextEvent() override {
    while (fullScreen_) {
      auto item = input_.Next();
      if (!item) return std::nullopt;
      if (std::holds_alternative<Resized>(*item)) {
        TakeSize();
        if (tooSmall_) {
          ShowNotice();
        } else {
          Draw();
        }
        continue;
      }
      InputEvent event = std::get<InputEvent>(*item);
      // While the notice shows, keys and clicks are dropped, but for the keys that leave.
      if (tooSmall_) {
        const auto* key = std::get_if<KeyInput>(&event);
        if (key != nullptr && LeavesTooSmallNotice(*key)) LeaveAtNotice();
        continue;
      }
      IntoFormCells(event, top_, left_);
      return event;
    }
    return std::nullopt;
  }

  void LeaveFullScreen() override {
    if (!fullScreen_) return;
    fullScreen_ = false;
    device_->UseSavedModes();
    device_->DisarmRestore();
  }

  void ClearScreen() override {
    LeaveFullScreen();
    cells_.ClearPlainScreen();
  }

  void WriteLine(std::string_view cp437) override {
    LeaveFullScreen();
    device_->Write(PlainText(cp437, Charset::Utf8) + "\n");
  }

  void WriteLines(const std::vector<std::string>& cp437) override {
    LeaveFullScreen();
    device_->Write(PlainLines(cp437, Charset::Utf8));
  }

  void WaitForAnyKey() override { WaitForAnyKeyOn(*device_, fullScreen_, *this); }

 private:
  // The window's size now; a larger window shows the form in its middle.
  void TakeSize() {
    if (const auto size = device_->Size(); size && size->rows > 0 && size->cols > 0) {
      rows_ = size->rows;
      cols_ = size->cols;
    }
    tooSmall_ = rows_ < kScreenRows || cols_ < kScreenCols;
    top_ = (std::max(rows_, kScreenRows) - kScreenRows) / 2;
    left_ = (std::max(cols_, kScreenCols) - kScreenCols) / 2;
  }

  // Where the cells did not arrive, the console paints them all with the next frame.
  void Draw() { cells_.ShowCells(shown_ ? *shown_ : CellScreen{}, top_, left_); }

  // The message in the top row of a blank screen.
  void ShowNotice() {
    CellScreen notice;
    notice.Text(0, 0, TooSmallMessage(cols_, rows_), 7, 0);
    cells_.ShowCells(notice, 0, 0);
  }

  // The reader gave up on a window that stays too small: the console back as it was, its
  // plain screen cleared, the notice once more as one line, and the program ends.
  [[noreturn]] void LeaveAtNotice() {
    const std::string notice = TooSmallMessage(cols_, rows_);
    ClearScreen();
    WriteLine(notice);
    throw ProgramEnd{1};
  }

  std::unique_ptr<platform::TerminalDevice> device_;  // first made, last gone
  platform::CellOutput& cells_;
  TerminalInput input_;
  std::optional<CellScreen> shown_;
  bool fullScreen_ = true;
  bool tooSmall_ = false;
  int rows_ = kScreenRows;
  int cols_ = kScreenCols;
  int top_ = 0;
  int left_ = 0;
};

}  // namespace

std::unique_ptr<tk::Backend> StartCellConsole(std::unique_ptr<platform::TerminalDevice> device,
                                              platform::CellOutput& cells, std::string& error) {
  // Nothing to send on the way out: the console puts back its own buffer and modes.
  device->ArmRestore({}, {});
  if (!device->WatchResizes(error)) {
    device->RestoreNow();
    return nullptr;
  }
  return std::make_unique<CellConsoleBackend>(std::move(device), cells);
}

}  // namespace lumeno::terminal
