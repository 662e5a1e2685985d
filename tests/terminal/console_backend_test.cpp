// The full screen on a console, as Windows offers one: with virtual-terminal sequences it
// takes the screen writer's bytes, never asked for the mouse in them; without, it takes the
// cells themselves, placed in the middle of its window, and clears its plain screen itself.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal_device.h"
#include "terminal/cell_console_backend.h"
#include "terminal/console_profile.h"
#include "terminal/terminal_backend.h"

namespace lumeno::terminal {
namespace {

using platform::DeviceKind;

// What the console was asked to do.
struct ConsoleLog {
  std::string written;
  struct Shown {
    CellScreen cells;
    int top;
    int left;
  };
  std::vector<Shown> shown;
  int cleared = 0;
};

class FakeConsole final : public platform::TerminalDevice, public platform::CellOutput {
 public:
  FakeConsole(bool cells, ConsoleLog& log, std::deque<platform::DeviceInput> input)
      : cells_(cells), log_(log), input_(std::move(input)) {}

  bool SaveModes() override { return true; }
  void UseRawModes() override {}
  void UseSavedModes() override {}
  void ArmRestore(std::string_view, std::string_view) override {}
  void DisarmRestore() override {}
  void RestoreNow() override {}
  bool Write(std::string_view bytes) override {
    log_.written += bytes;
    return true;
  }
  std::optional<platform::TerminalSize> Size() override { return size_; }
  bool WatchResizes(std::string&) override { return true; }
  platform::DeviceInput Wait(std::optional<std::chrono::milliseconds>) override {
    if (input_.empty()) return platform::InputEnded{};
    platform::DeviceInput next = std::move(input_.front());
    input_.pop_front();
    // The window's new size comes with its notice.
    if (std::holds_alternative<platform::WindowResized>(next)) size_ = sizes_.at(resizes_++);
    return next;
  }
  void DiscardTypeAhead() override {}
  void WaitForOneKey(std::chrono::milliseconds) override {}
  DeviceKind Kind() const override { return DeviceKind::kConsole; }
  CellOutput* Cells() override { return cells_ ? this : nullptr; }
  bool ShowCells(const CellScreen& cells, int top, int left) override {
    log_.shown.push_back({cells, top, left});
    return true;
  }
  void ClearPlainScreen() override { ++log_.cleared; }

  platform::TerminalSize size_{25, 80};
  std::vector<platform::TerminalSize> sizes_;

 private:
  bool cells_;
  ConsoleLog& log_;
  std::deque<platform::DeviceInput> input_;
  std::size_t resizes_ = 0;
};

CellScreen Coloured() {
  CellScreen cells;
  cells.Text(0, 0, "Menu", 0, 7);
  cells.Text(5, 10, "page", 15, 1);   // bright white on blue
  cells.Text(24, 70, "end", 14, 12);  // yellow on bright red
  return cells;
}

TEST(ConsoleBackendTest, AVirtualTerminalConsoleTakesTheWritersBytesWithoutTheMouse) {
  ConsoleLog log;
  std::string error;
  auto device = std::make_unique<FakeConsole>(false, log, std::deque<platform::DeviceInput>{});
  auto backend = StartFullScreen(std::move(device), ConsoleProfile(), Charset::Utf8, error);
  ASSERT_NE(backend, nullptr) << error;
  backend->Present(Coloured());
  backend->LeaveFullScreen();
  const std::string& out = log.written;
  EXPECT_NE(out.find("\033[?1049h"), std::string::npos);  // a screen buffer of its own
  EXPECT_NE(out.find("\033[?1049l"), std::string::npos);
  EXPECT_EQ(out.find("\033[?1000"), std::string::npos);  // the mouse comes as records
  EXPECT_EQ(out.find("\033[?1006"), std::string::npos);
  EXPECT_EQ(out.find("38;5"), std::string::npos);  // the console's own sixteen colours
  EXPECT_NE(out.find("\033[97;44m"), std::string::npos);
  EXPECT_NE(out.find("\033[93;101m"), std::string::npos);
  EXPECT_NE(out.find("page"), std::string::npos);
  EXPECT_TRUE(log.shown.empty());
}

TEST(ConsoleBackendTest, ACellConsoleGetsTheCellsInTheMiddleOfItsWindow) {
  ConsoleLog log;
  std::string error;
  std::deque<platform::DeviceInput> input{
      platform::WindowResized{}, platform::WindowResized{},
      platform::InputEvents{{MouseInput{MouseAction::Press, MouseButton::Left, 7, 20, {}}}}};
  auto device = std::make_unique<FakeConsole>(true, log, std::move(input));
  device->size_ = {30, 100};
  device->sizes_ = {{20, 70}, {30, 100}};
  platform::CellOutput& cells = *device->Cells();
  auto backend = StartCellConsole(std::move(device), cells, error);
  ASSERT_NE(backend, nullptr) << error;
  backend->Present(Coloured());
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(log.shown[0].cells, Coloured());
  EXPECT_EQ(log.shown[0].top, 2);
  EXPECT_EQ(log.shown[0].left, 10);

  // Too small: the notice in the window's top row; large again: the form as it was. A
  // click comes in the form's cells.
  const auto event = backend->NextEvent();
  ASSERT_EQ(log.shown.size(), 3u);
  std::string notice;
  for (int col = 0; col < 60; ++col) notice += static_cast<char>(log.shown[1].cells.At(0, col).ch);
  EXPECT_EQ(notice, "Lumeno needs a terminal of at least 80x25; this one is 70x20");
  EXPECT_EQ(log.shown[1].top, 0);
  EXPECT_EQ(log.shown[2].cells, Coloured());
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(std::get<MouseInput>(*event),
            (MouseInput{MouseAction::Press, MouseButton::Left, 5, 10, {}}));

  // Off the full screen: the console clears its plain screen itself; lines are text.
  backend->ClearScreen();
  backend->WriteLine("Version \x1a 1.0");
  EXPECT_EQ(log.cleared, 1);
  EXPECT_EQ(log.written, "Version \u2192 1.0\n");
}

}  // namespace
}  // namespace lumeno::terminal
