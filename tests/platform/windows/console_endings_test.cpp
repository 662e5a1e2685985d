// Every way out puts the console back: the test runs itself again as a child on the same
// console, which takes the console's modes and then ends by a crash, an abort or Ctrl+C;
// the console's input modes are the reader's again afterwards, and the exit code is the
// ending's.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/terminal_device.h"

namespace lumeno::platform {
namespace {

constexpr const char* kChildVariable = "LUMENO_ENDING_CHILD";

// The child: the console taken as the viewer takes it, then the ending asked for.
TEST(ConsoleEndingChild, EndsAsTold) {
  const char* ending = std::getenv(kChildVariable);
  if (ending == nullptr) GTEST_SKIP() << "run by ConsoleEndingsTest only";
  // The console of the test run, whose own output goes elsewhere.
  for (const auto& [which, name] :
       {std::pair{STD_INPUT_HANDLE, L"CONIN$"}, std::pair{STD_OUTPUT_HANDLE, L"CONOUT$"}}) {
    ::SetStdHandle(
        which, ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr));
  }
  std::string error;
  const std::unique_ptr<TerminalDevice> device = OpenTerminalDevice(error);
  ASSERT_NE(device, nullptr) << error;
  ASSERT_TRUE(device->SaveModes());
  device->ArmRestore("", "");
  device->UseRawModes();
  const std::string what = ending;
  // No crash dialog and no debugger: the system ends the program at once.
  ::SetErrorMode(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  if (what == "crash") *static_cast<volatile int*>(nullptr) = 1;
  if (what == "abort") std::abort();
  if (what == "ctrl-c") {
    // To every program on the console; Ctrl+Break takes the same way, but Wine cannot
    // make one.
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::Sleep(10000);  // the console's handler ends the program meanwhile
  }
  FAIL() << "no ending " << what;
}

BOOL WINAPI KeepRunning(DWORD event) {
  return event == CTRL_C_EVENT ? TRUE : FALSE;
}

DWORD RunChild(const char* ending) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=ConsoleEndingChild.EndsAsTold";
  ::SetEnvironmentVariableA(kChildVariable, ending);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &child);
  ::SetEnvironmentVariableA(kChildVariable, nullptr);
  if (!started) return 0xFFFFFFFF;
  ::WaitForSingleObject(child.hProcess, 30000);
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  return code;
}

TEST(ConsoleEndingsTest, TheConsoleIsPutBackHoweverTheProgramEnds) {
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console";
  DWORD before = 0;
  ::GetConsoleMode(input, &before);
  const struct {
    const char* ending;
    DWORD code;
  } table[] = {
      {"crash", static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION)},
      {"abort", 3},  // the C runtime's own code for an abort
      {"ctrl-c", 130},
  };
  // The Ctrl+C goes to every program on the console: this one stays.
  ::SetConsoleCtrlHandler(KeepRunning, TRUE);
  for (const auto& c : table) {
    EXPECT_EQ(RunChild(c.ending), c.code) << c.ending;
    DWORD after = 0;
    ::GetConsoleMode(input, &after);
    EXPECT_EQ(after, before) << "the console's modes after the " << c.ending;
    ::SetConsoleMode(input, before);
  }
  ::SetConsoleCtrlHandler(KeepRunning, FALSE);
  ::CloseHandle(input);
}

}  // namespace
}  // namespace lumeno::platform
