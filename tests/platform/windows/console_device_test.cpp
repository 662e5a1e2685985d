// The console as the terminal device: its modes taken and given back, records written into
// its input read back as events, cells shown on a screen buffer of the program's own.
// Needs a console (the test run gives the tests a terminal, and Wine a console with it).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/terminal_device.h"
#include "platform/windows/console_restore.h"

namespace lumeno::platform {
namespace {

using namespace std::chrono_literals;

// These names reach the console even when the standard handles are redirected. CONOUT$ means
// whichever screen buffer is active at the moment of opening.
HANDLE OpenConsole(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD KeyDown(WORD vk, wchar_t ch, bool down = true) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = vk;
  record.Event.KeyEvent.uChar.UnicodeChar = ch;
  return record;
}

// Opens the buffer afresh on each call, because a handle kept from earlier would go on naming the
// buffer that was active then.
CONSOLE_SCREEN_BUFFER_INFO ActiveBuffer() {
  const HANDLE screen = OpenConsole(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(screen, &info);
  ::CloseHandle(screen);
  return info;
}

// Puts the console in place of the standard handles for each test and records its modes
// independently of the device, so tests can compare what the device restores with what was there
// before.
class ConsoleDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = OpenConsole(L"CONIN$");
    output_ = OpenConsole(L"CONOUT$");
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) {
      // The skip leaves SetUp here, but TearDown still runs, so it has to cope with no device and
      // no input handle.
      GTEST_SKIP() << "no console";
    }
    // The device takes the console of standard input and output; the test's output goes on
    // to the test run.
    standardInput_ = ::GetStdHandle(STD_INPUT_HANDLE);
    standardOutput_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, input_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output_);
    ::GetConsoleMode(input_, &inputMode_);
    ::GetConsoleMode(output_, &outputMode_);
    ::FlushConsoleInputBuffer(input_);
    std::string error;
    // Must follow the swap of the standard handles, since the device takes its console from them.
    device_ = OpenTerminalDevice(error);
    ASSERT_NE(device_, nullptr) << error;
    ASSERT_NE(device_->Kind(), DeviceKind::kTerminal);
    ASSERT_TRUE(device_->SaveModes());
  }

  void TearDown() override {
    // The device goes first, while its console handles are still open and standard; its destructor
    // may write to the console or wait for a key there.
    device_.reset();
    if (input_ == INVALID_HANDLE_VALUE) return;
    ::SetConsoleMode(input_, inputMode_);
    ::SetConsoleMode(output_, outputMode_);
    ::SetStdHandle(STD_INPUT_HANDLE, standardInput_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, standardOutput_);
    ::CloseHandle(input_);
    ::CloseHandle(output_);
  }

  // All records go in with one call, so they are queued together. A failed assertion here returns
  // from Put only; the calling test runs on.
  void Put(std::initializer_list<INPUT_RECORD> records) {
    DWORD written = 0;
    ASSERT_TRUE(::WriteConsoleInputW(input_, records.begin(), static_cast<DWORD>(records.size()),
                                     &written));
    ASSERT_EQ(written, records.size());
  }

  DWORD InputMode() const {
    DWORD mode = 0;
    ::GetConsoleMode(input_, &mode);
    return mode;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE standardInput_ = nullptr;
  HANDLE standardOutput_ = nullptr;
  DWORD inputMode_ = 0;
  DWORD outputMode_ = 0;
  std::unique_ptr<TerminalDevice> device_;
};

TEST_F(ConsoleDeviceTest, TakesItsModesWhileUpAndGivesBackTheReadersExactly) {
  device_->UseRawModes();
  const DWORD raw = InputMode();
  // Processed input stays on so that Ctrl+C arrives as a control event and not as a key record.
  EXPECT_EQ(raw & (ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_PROCESSED_INPUT),
            static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_PROCESSED_INPUT));
  EXPECT_EQ(raw & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
  // The quick edit bit means something only when the console reports extended flags. Left on,
  // quick edit would take mouse presses for selecting text.
  if ((inputMode_ & ENABLE_EXTENDED_FLAGS) != 0) {
    EXPECT_EQ(raw & ENABLE_QUICK_EDIT_MODE, 0u) << "quick edit stays on while up";
  }
  device_->UseSavedModes();
  EXPECT_EQ(InputMode(), inputMode_);
  DWORD output = 0;
  ::GetConsoleMode(output_, &output);
  EXPECT_EQ(output, outputMode_);

  // An ending while up puts them back the same way.
  device_->ArmRestore("", "");
  device_->UseRawModes();
  device_->RestoreNow();
  EXPECT_EQ(InputMode(), inputMode_);
}

TEST_F(ConsoleDeviceTest, RecordsComeAsEventsAResizeFirst) {
  device_->UseRawModes();
  const CONSOLE_SCREEN_BUFFER_INFO window = ActiveBuffer();
  INPUT_RECORD press{};
  press.EventType = MOUSE_EVENT;
  // Mouse records carry buffer coordinates, events carry window cells. With the window's top at
  // row 100 the record says row 105 and the event still says row 5.
  press.Event.MouseEvent.dwMousePosition = COORD{static_cast<SHORT>(window.srWindow.Left + 10),
                                                 static_cast<SHORT>(window.srWindow.Top + 5)};
  press.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resize.Event.WindowBufferSizeEvent.dwSize = COORD{80, 25};
  Put({KeyDown(VK_DOWN, 0), KeyDown(VK_DOWN, 0, false), press, resize, KeyDown('Q', L'q')});

  // The resize was queued fourth but is returned first and alone. The next wait brings the other
  // input in its queued order, three events from four records, as the key up yields none.
  EXPECT_TRUE(std::holds_alternative<WindowResized>(device_->Wait(5s)));
  const DeviceInput input = device_->Wait(5s);
  ASSERT_TRUE(std::holds_alternative<InputEvents>(input));
  const auto& events = std::get<InputEvents>(input).events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(std::get<KeyInput>(events[0]).key, Key::Down);
  EXPECT_EQ(std::get<MouseInput>(events[1]),
            (MouseInput{MouseAction::Press, MouseButton::Left, 5, 10, {}}));
  EXPECT_EQ(std::get<KeyInput>(events[2]), (KeyInput{Key::Char, 'q', {}}));

  // Key ups alone are no input: the wait goes on to its end.
  Put({KeyDown(VK_DOWN, 0, false)});
  EXPECT_TRUE(std::holds_alternative<InputTimedOut>(device_->Wait(100ms)));
  device_->UseSavedModes();
}

TEST_F(ConsoleDeviceTest, CellsGoToAScreenBufferOfItsOwnAndTheReadersComesBack) {
  if (device_->Cells() == nullptr) {
    GTEST_SKIP() << "this console takes virtual-terminal sequences";
  }
  const CONSOLE_SCREEN_BUFFER_INFO reader = ActiveBuffer();
  device_->UseRawModes();
  CellScreen cells;
  // CP437 byte 0xC9 is U+2554, and the attribute is back times 16 plus fore: 1 * 16 + 14 = 0x1E.
  // The other cell gives 15 * 16 + 0 = 0xF0.
  cells.Put(0, 0, Cell{0xC9, 14, 1});   // a yellow corner on blue
  cells.Put(24, 79, Cell{'z', 0, 15});  // black on bright white: no blinking
  ASSERT_TRUE(device_->Cells()->ShowCells(cells, 0, 0));

  const HANDLE screen = OpenConsole(L"CONOUT$");  // the active buffer: the device's own
  const auto cellAt = [&](SHORT row, SHORT col) {
    CHAR_INFO cell{};
    // The rectangle is left, top, right, bottom, so the column comes before the row.
    SMALL_RECT from{col, row, col, row};
    ::ReadConsoleOutputW(screen, &cell, COORD{1, 1}, COORD{0, 0}, &from);
    return cell;
  };
  EXPECT_EQ(cellAt(0, 0).Char.UnicodeChar, L'\u2554');
  EXPECT_EQ(cellAt(0, 0).Attributes, 0x1E);
  EXPECT_EQ(cellAt(24, 79).Char.UnicodeChar, L'z');
  EXPECT_EQ(cellAt(24, 79).Attributes, 0xF0);
  // A cell that was never put shows as light grey on black.
  EXPECT_EQ(cellAt(0, 1).Attributes, 0x07);
  ::CloseHandle(screen);

  device_->UseSavedModes();
  const CONSOLE_SCREEN_BUFFER_INFO back = ActiveBuffer();
  EXPECT_EQ(back.dwSize.X, reader.dwSize.X);
  EXPECT_EQ(back.dwSize.Y, reader.dwSize.Y);
}

TEST_F(ConsoleDeviceTest, AConsoleOfItsOwnKeepsThePlainTextUntilAKey) {
  DWORD processes[2];
  // The call returns the full number of attached processes even when the array is too short, so
  // two slots are enough to tell one from more.
  const bool own = ::GetConsoleProcessList(processes, 2) == 1;
  ASSERT_TRUE(device_->Write("the report\n"));
  // The key comes after the wait's pause, which drops what was typed before it.
  std::thread key([this] {
    // Sleeps past the 700 ms bound checked below, so the key falls after the pause and can end the
    // wait.
    std::this_thread::sleep_for(800ms);
    Put({KeyDown(VK_SHIFT, 0), KeyDown('X', L'x')});
  });
  const auto start = std::chrono::steady_clock::now();
  // The wait under test happens in the device's destructor, so this line is what gets timed.
  device_.reset();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The thread uses the fixture's input handle, so it must finish before TearDown closes it. On a
  // shared console the reset returns early and the thread is still asleep here.
  key.join();
  if (own) {
    EXPECT_GE(waited, 700ms);
  } else {
    EXPECT_LT(waited, 700ms);  // a shell's console stays open after the program
  }
}

// The codes are 128 plus the signal's number: 130 for SIGINT (2), 129 for SIGHUP (1), 143 for
// SIGTERM (15). An event that is none of these gives 0.
TEST(ConsoleEndingsTest, ExitCodesAsAShellReportsTheSignalsOnOtherSystems) {
  EXPECT_EQ(EndingExitCode(CTRL_C_EVENT), 130);
  EXPECT_EQ(EndingExitCode(CTRL_BREAK_EVENT), 130);
  EXPECT_EQ(EndingExitCode(CTRL_CLOSE_EVENT), 129);
  EXPECT_EQ(EndingExitCode(CTRL_LOGOFF_EVENT), 143);
  EXPECT_EQ(EndingExitCode(CTRL_SHUTDOWN_EVENT), 143);
  EXPECT_EQ(EndingExitCode(99), 0);
}

}  // namespace
}  // namespace lumeno::platform
